#include "game/meta/Rewards.h"

#include "game/meta/MetaToast.h"
#include "game/profile/GX_API.h"
#include "game/profile/GX_Settings.h"
#include "platform/ads/AdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace gx {
namespace {

constexpr size_t kButtonUnit = 1;  // settings' rewardedAdUnits: the pop-up's, then this button's

std::string ButtonUnit() {
    auto settings = GX_Settings::Instance();
    return settings && settings->rewardedAdUnits.size() > kButtonUnit ? settings->rewardedAdUnits[kButtonUnit]
                                                                      : std::string();
}

}  // namespace

void Rewards::OnFirstFrame() { RequestRewardAd(); }

void Rewards::OnDestroy() {
    if (rewardAd) rewardAd->Destroy();  // its listeners point here
    rewardAd.reset();
}

void Rewards::RequestRewardAd() {
    if (rewardAd) rewardAd->Destroy();
    rewardAd = RewardedAd::Create(engine().System<AdNetwork>(), ButtonUnit());
    earned_ = false;
    rewardAd->OnUserEarnedReward.Subscribe(this, &Rewards::HandleUserEarnedReward);
    rewardAd->OnAdFailedToShow.Subscribe(this, &Rewards::HandleFailedToShow);
    rewardAd->OnAdClosed.Subscribe(this, &Rewards::HandleClosed);
    rewardAd->LoadAd(AdRequest::Default());
}

void Rewards::PlayRewardAd() {
    if (rewardAd && rewardAd->IsLoaded()) {
        rewardAd->Show();
        return;
    }
    meta::Toast(meta::kNoVideo);
    // A load that found nothing is asked again, so the button works once a video is there.
    if (!rewardAd || rewardAd->state() == AdObject::State::FailedToLoad) RequestRewardAd();
}

void Rewards::HandleUserEarnedReward(Reward) {
    earned_ = true;
    bool saved = meta::PayTogether(kRewardCoins, {});
    if (Text* label = currencyText.get()) label->text = std::to_string(GX_API::GetCurrency());
    if (GameObject* success = SuccessReward.get()) success->SetActive(true);
    if (!saved) meta::Toast(meta::kNotSaved);
}

void Rewards::HandleFailedToShow(AdError) {
    meta::Toast(meta::kNoVideo);
    RequestRewardAd();
}

// The next video is loaded when this one closes, not when it pays: it is still on screen then.
void Rewards::HandleClosed() {
    if (!earned_) meta::Toast(meta::kClosedEarly);
    RequestRewardAd();
}

}  // namespace gx
