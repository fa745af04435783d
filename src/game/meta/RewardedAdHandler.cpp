#include "game/meta/RewardedAdHandler.h"

#include "game/meta/MetaToast.h"
#include "game/profile/GX_Keys.h"
#include "game/profile/GX_Settings.h"
#include "platform/ads/AdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/prefs/PrefsStore.h"

namespace gx {
namespace {

constexpr size_t kPopUpUnit = 0;  // settings' rewardedAdUnits: the pop-up's, then the plain button's

std::string PopUpUnit() {
    auto settings = GX_Settings::Instance();
    return settings && settings->rewardedAdUnits.size() > kPopUpUnit ? settings->rewardedAdUnits[kPopUpUnit]
                                                                     : std::string();
}

}  // namespace

std::shared_ptr<RewardedAd>& RewardedAdHandler::rewardedAd() {
    static std::shared_ptr<RewardedAd> ad;
    static const bool registered = [] {
        Statics::Register([] { ad.reset(); });
        return true;
    }();
    (void)registered;
    return ad;
}

void RewardedAdHandler::OnCreate() {
    if (Instance && Instance.get() != this) {
        engine().Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void RewardedAdHandler::OnDestroy() {
    if (Instance.get() != this) return;
    Instance.ClearIf(this);
    // The advert's listeners point at this handler: it goes with it (and off the screen).
    if (auto& ad = rewardedAd()) ad->Destroy();
    rewardedAd().reset();
}

void RewardedAdHandler::OnFirstFrame() {
    if (Instance.get() != this) return;
    PrefsStore& prefs = engine().platform().prefs();
    if (!prefs.HasKey(keys::kRewardedWatchCount)) prefs.SetInt(keys::kRewardedWatchCount, 0);
    currentCount = prefs.GetInt(keys::kRewardedWatchCount, keys::kRewardedWatchCountDefault);
    if (currentCount < kRewardLimit) {
        engine().System<AdNetwork>().Initialize();
        RequestRewarded();
    } else {
        OnDailyRewardLimitAchieved.Raise();
    }
}

void RewardedAdHandler::RequestRewarded() {
    Log::Info("Rewarded Ad Requested");
    if (currentCount >= kRewardLimit) return;
    if (auto& old = rewardedAd()) old->Destroy();
    auto ad = RewardedAd::Create(engine().System<AdNetwork>(), PopUpUnit());
    rewardedAd() = ad;
    earned_ = false;
    OnRewardedAdInitialized.Raise();
    ad->OnAdLoaded.Subscribe(this, &RewardedAdHandler::HandleRewardedAdLoaded);
    ad->OnAdFailedToLoad.Subscribe(this, &RewardedAdHandler::HandleRewardedAdFailedToLoad);
    ad->OnAdOpening.Subscribe(this, &RewardedAdHandler::HandleRewardedAdOpening);
    ad->OnAdFailedToShow.Subscribe(this, &RewardedAdHandler::HandleRewardedAdFailedToShow);
    ad->OnUserEarnedReward.Subscribe(this, &RewardedAdHandler::HandleUserEarnedReward);
    ad->OnAdClosed.Subscribe(this, &RewardedAdHandler::HandleRewardedAdClosed);
    ad->LoadAd(AdRequest::Default());
}

void RewardedAdHandler::ShowRewarded() {
    if (auto& ad = rewardedAd()) {
        if (ad->IsLoaded()) ad->Show();
        Log::Info("Rewarded Shown");
    }
}

void RewardedAdHandler::HandleRewardedAdLoaded() { Log::Info("HandleRewardedAdLoaded event received"); }

void RewardedAdHandler::HandleRewardedAdFailedToLoad(AdError) {
    Log::Info("HandleRewardedAdFailedToLoad event received with message: ");
}

void RewardedAdHandler::HandleRewardedAdOpening() { Log::Info("HandleRewardedAdOpening event received"); }

void RewardedAdHandler::HandleRewardedAdFailedToShow(AdError) {
    Log::Info("HandleRewardedAdFailedToShow event received with message: ");
}

void RewardedAdHandler::HandleUserEarnedReward(Reward) {
    PrefsStore& prefs = engine().platform().prefs();
    // The stored count decides, not the copy: another scene's handler may have paid since.
    int stored = prefs.GetInt(keys::kRewardedWatchCount, keys::kRewardedWatchCountDefault);
    if (stored >= kRewardLimit) {
        currentCount = stored;
        return;
    }
    earned_ = true;
    bool saved =
        meta::PayTogether(kRewardCoins, [&] { prefs.SetInt(keys::kRewardedWatchCount, stored + 1); });
    currentCount = prefs.GetInt(keys::kRewardedWatchCount, keys::kRewardedWatchCountDefault);
    if (!saved) meta::Toast(meta::kNotSaved);
}

void RewardedAdHandler::HandleRewardedAdClosed() {
    if (!earned_) meta::Toast(meta::kClosedEarly);
    if (currentCount < kRewardLimit) {
        RequestRewarded();
        Log::Info("HandleRewardedAdClosed event received");
    }
}

}  // namespace gx
