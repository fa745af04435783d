#pragma once

#include <memory>

#include "platform/ads/RewardedAd.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Statics.h"

namespace gx {

// Keeps one rewarded video ready for the pop-up offer and pays it: 20000 coins per video watched to
// the end, at most seven times over the life of the profile. The count and the coins are saved in one
// transaction, so a crash never pays without counting or counts without paying.
class RewardedAdHandler : public Component {
public:
    static constexpr int kRewardLimit = 7;
    static constexpr int kRewardCoins = 20000;

    static inline StaticInstance<RewardedAdHandler> Instance;
    // The current advert; replaced by every request.
    static std::shared_ptr<RewardedAd>& rewardedAd();
    // A new advert exists and is about to load: the pop-up attaches to it first.
    static inline StaticEvent<> OnRewardedAdInitialized;
    static inline StaticEvent<> OnDailyRewardLimitAchieved;

    int currentCount = 0;

    void RequestRewarded();
    void ShowRewarded();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(AdError error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(AdError error);
    void HandleUserEarnedReward(Reward reward);
    void HandleRewardedAdClosed();

    bool earned_ = false;  // the advert on screen paid
};

}  // namespace gx
