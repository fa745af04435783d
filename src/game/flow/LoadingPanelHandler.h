#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/reactive/Subscription.h"
#include "platform/tween/TweenHandle.h"

namespace gx {

class Image;

// The loading screen that covers every scene change. Lives on the scene loader's object, so it runs
// across the very load it covers.
class LoadingPanelHandler : public Component {
public:
    Ref<Image> loadingCanvasImage;  // the backdrop: enabling it covers the screen at once
    Ref<Image> loadingImage;        // fades in and out over the backdrop
    Ref<Image> loadingText;         // the "loading" graphic, drawn with a horizontal fill
    TweenHandle loadingImageFade;
    TweenHandle loadingTextFill;
    Subscription disposableValueObserver;

    void Open(int sceneIndex);

protected:
    void OnFirstFrame() override;

private:
    Routine WaitForScene(int sceneIndex);
    void Close();
    RoutineHandle waiting_ = 0;
    TweenHandle closing_;
};

}  // namespace gx
