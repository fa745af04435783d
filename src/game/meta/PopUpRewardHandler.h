#pragma once

#include <memory>

#include "platform/ads/RewardedAd.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/tween/TweenHandle.h"

namespace gx {

class GameObject;
class RectTransform;

// The pop-up reward button: grows into view whenever the handler's video is ready, shows the
// success window and shrinks away after a reward, and shows the fail window when the video cannot
// be shown. Hidden for good once the seven rewards are paid.
//
//   hidden (limit) | invisible --loaded--> growing --> shown --reward--> shrinking --> invisible
class PopUpRewardHandler : public Component {
public:
    static constexpr float kScaleSeconds = 0.75f;

    Ref<GameObject> successWindow;
    Ref<GameObject> failWindow;
    Ref<RectTransform> button;
    TweenHandle scaleUp, scaleYoyo, scaleDown;

    void OnRewardedClicked();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    Routine StartUp();
    Routine ShowUp();
    void Attach();
    void Detach();
    void HandleLoaded();
    void HandleEarned(Reward reward);
    void HandleFailedToShow(AdError error);
    void ShutOff();
    void Disappear();

    std::shared_ptr<RewardedAd> attached_;  // the advert whose events this button follows
};

}  // namespace gx
