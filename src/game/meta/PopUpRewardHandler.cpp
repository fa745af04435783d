#include "game/meta/PopUpRewardHandler.h"

#include "game/meta/MetaToast.h"
#include "game/meta/RewardedAdHandler.h"
#include "game/profile/GX_Keys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Platform.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

namespace gx {

void PopUpRewardHandler::OnCreate() {
    RectTransform* b = button.get();
    if (!b) return;
    int count =
        engine().platform().prefs().GetInt(keys::kRewardedWatchCount, keys::kRewardedWatchCountDefault);
    if (count >= RewardedAdHandler::kRewardLimit)
        b->gameObject().SetActive(false);
    else
        b->transform().SetLocalScale(Vector3::Zero());
}

void PopUpRewardHandler::OnFirstFrame() { StartRoutine(StartUp()); }

void PopUpRewardHandler::OnDestroy() {
    Detach();
    RewardedAdHandler::OnRewardedAdInitialized.Unsubscribe(this, &PopUpRewardHandler::Attach);
    RewardedAdHandler::OnDailyRewardLimitAchieved.Unsubscribe(this, &PopUpRewardHandler::ShutOff);
}

Routine PopUpRewardHandler::StartUp() {
    co_await WaitFrames(1);
    RewardedAdHandler::OnRewardedAdInitialized.Subscribe(this, &PopUpRewardHandler::Attach);
    RewardedAdHandler::OnDailyRewardLimitAchieved.Subscribe(this, &PopUpRewardHandler::ShutOff);
    co_await WaitFrames(1);
    if (RewardedAdHandler* handler = RewardedAdHandler::Instance.get()) handler->RequestRewarded();
}

void PopUpRewardHandler::Attach() {
    auto& ad = RewardedAdHandler::rewardedAd();
    if (!ad || ad == attached_) return;
    attached_ = ad;
    ad->OnAdLoaded.Subscribe(this, &PopUpRewardHandler::HandleLoaded);
    ad->OnUserEarnedReward.Subscribe(this, &PopUpRewardHandler::HandleEarned);
    ad->OnAdFailedToShow.Subscribe(this, &PopUpRewardHandler::HandleFailedToShow);
}

// Detaches from the advert it attached to, which is the one that paid; by now the handler may have
// made the next one, and that one must still bring the button back.
void PopUpRewardHandler::Detach() {
    if (!attached_) return;
    attached_->OnAdLoaded.Unsubscribe(this, &PopUpRewardHandler::HandleLoaded);
    attached_->OnUserEarnedReward.Unsubscribe(this, &PopUpRewardHandler::HandleEarned);
    attached_->OnAdFailedToShow.Unsubscribe(this, &PopUpRewardHandler::HandleFailedToShow);
    attached_.reset();
}

void PopUpRewardHandler::HandleLoaded() { StartRoutine(ShowUp()); }

Routine PopUpRewardHandler::ShowUp() {
    RectTransform* b = button.get();
    if (!b) co_return;
    b->gameObject().SetActive(true);
    b->transform().SetLocalScale(Vector3::Zero());
    while (scaleDown.IsActive()) co_await WaitFrames(1);
    if (RectTransform* target = button.get())
        scaleUp = Tween::Scale(target, Vector3::One(), kScaleSeconds).SetEase(Ease::InOutSine);
}

void PopUpRewardHandler::HandleEarned(Reward) {
    if (GameObject* w = successWindow.get()) w->SetActive(true);
    Detach();
    Disappear();
}

void PopUpRewardHandler::HandleFailedToShow(AdError) {
    if (GameObject* w = failWindow.get()) w->SetActive(true);
    meta::Toast(meta::kNoVideo);
}

void PopUpRewardHandler::Disappear() {
    scaleUp.Kill();
    RectTransform* b = button.get();
    if (!b) return;
    scaleDown = Tween::Scale(b, Vector3::Zero(), kScaleSeconds).SetEase(Ease::InOutSine);
}

void PopUpRewardHandler::ShutOff() {
    if (RectTransform* b = button.get()) b->gameObject().SetActive(false);
}

void PopUpRewardHandler::OnRewardedClicked() {
    // A video that failed to show is not replaced; the tap says so rather than doing nothing.
    const auto& ad = RewardedAdHandler::rewardedAd();
    if (!ad || !ad->IsLoaded()) meta::Toast(meta::kNoVideo);
    if (RewardedAdHandler* handler = RewardedAdHandler::Instance.get()) handler->ShowRewarded();
}

}  // namespace gx
