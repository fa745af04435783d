#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Statics.h"

namespace gx {

class RectTransform;
class Text;

// The positioned message box ("CONNECTING ..."), anchored to a screen corner or edge.
class UIInfoDisplayer : public Component {
public:
    static inline StaticInstance<UIInfoDisplayer> instance;
    static UIInfoDisplayer* Instance() { return instance.get(); }

    Ref<RectTransform> informer;  // the box
    Ref<Text> text;               // its label

    // Sized 750 x 85 at the anchor's default offset.
    void Info(const std::string& message, int anchor);
    void Info(const std::string& message, int anchor, float x, float y);
    void Info(const std::string& message, int anchor, float x, float y, float width, float height);
    void CloseInfo();
    void CloseInfo(float delay);  // game time

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void Show(const std::string& message, int anchor);
};

}  // namespace gx
