#pragma once

#include <memory>

#include "platform/ads/RewardedAd.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class GameObject;
class Text;

// The plain reward button: 10000 coins for every rewarded video watched to the end, with no limit.
// It keeps its own advert, separate from the pop-up's, and loads a fresh one whenever the last one is
// spent (closed or failed to show) or could not be loaded.
class Rewards : public Component {
public:
    static constexpr int kRewardCoins = 10000;

    std::shared_ptr<RewardedAd> rewardAd;
    Ref<Text> currencyText;
    Ref<GameObject> SuccessReward;

    void PlayRewardAd();

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void RequestRewardAd();
    void HandleUserEarnedReward(Reward reward);
    void HandleFailedToShow(AdError error);
    void HandleClosed();

    bool earned_ = false;
};

}  // namespace gx
