#include "platform/ads/AdNetwork.h"

#include <algorithm>
#include <exception>

#include "platform/ads/AdObject.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/HouseAdOverlay.h"
#include "platform/ads/RewardedAd.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Resources.h"
#include "platform/input/Input.h"

namespace gx {

AdNetwork::AdNetwork(Engine& engine)
    : engine_(engine),
      self_(std::make_shared<AdNetwork*>(this)),
      overlay_(std::make_unique<HouseAdOverlay>(engine)) {
    if (auto asset = Resources::Load<AdNetworkSettings>(AdNetworkSettings::kResourceName)) settings = *asset;
    overlay_->onClose = [weak = std::weak_ptr<AdNetwork*>(self_)] {
        if (auto self = weak.lock()) (*self)->Close();
    };
}

AdNetwork::~AdNetwork() {
    ReleaseGame();
    self_.reset();  // adverts still held elsewhere go inert
}

void AdNetwork::Initialize(std::function<void()> onComplete) {
    initialized_ = true;
    if (onComplete) pendingInit_.push_back(std::move(onComplete));
}

FullScreenAd* AdNetwork::showing() const { return static_cast<FullScreenAd*>(showing_); }

float AdNetwork::showingLength() const {
    if (!showing_) return 0;
    return showing_->kind() == AdObject::Kind::Rewarded ? settings.rewardedLength
                                                        : settings.interstitialLength;
}

bool AdNetwork::closeAllowed() const {
    if (!showing_) return false;
    if (watched_) return true;
    float delay = showing_->kind() == AdObject::Kind::Rewarded ? settings.rewardedCloseDelay
                                                               : settings.interstitialCloseDelay;
    return shownFor_ + 1e-9 >= delay;
}

bool AdNetwork::Close() {
    if (!closeAllowed()) return false;
    EndShow(true);
    return true;
}

bool AdNetwork::bannerDrawn() const { return overlay_->bannerShown(); }

void AdNetwork::Register(AdObject& ad) {
    ads_.erase(std::remove_if(ads_.begin(), ads_.end(), [](const auto& w) { return w.expired(); }),
               ads_.end());
    ads_.push_back(ad.weak_from_this());
}

// ---- loading

void AdNetwork::StartLoad(AdObject& ad) {
    ad.state_ = AdObject::State::Loading;
    ad.loadDue_ = engine_.time.unscaledTime + settings.loadDelay;
}

void AdNetwork::AnswerLoads() {
    double now = engine_.time.unscaledTime;
    for (const auto& weak : ads_) {
        auto ad = weak.lock();
        if (!ad || ad->state_ != AdObject::State::Loading || now + 1e-9 < ad->loadDue_) continue;
        const char* failure = !reachable()             ? "no network connection"
                              : !Chance(settings.fill) ? "no fill: no advert is available"
                                                       : nullptr;
        if (failure) {
            ad->state_ = AdObject::State::FailedToLoad;
            AdError error{failure};
            Post(*ad, [error](AdObject& a) { a.OnAdFailedToLoad.Raise(error); });
        } else {
            ad->state_ = AdObject::State::Loaded;
            Post(*ad, [](AdObject& a) { a.OnAdLoaded.Raise(); });
        }
    }
}

// ---- showing

void AdNetwork::StartShow(FullScreenAd& ad) {
    auto refuse = [&](const char* why) {
        AdError error{why};
        Post(ad, [error](AdObject& a) { static_cast<FullScreenAd&>(a).OnAdFailedToShow.Raise(error); });
    };
    if (ad.state_ != AdObject::State::Loaded) return refuse("the advert is not loaded");
    if (showing_) return refuse("another advert is on screen");
    ad.state_ = AdObject::State::Shown;  // an advert shows once, whether or not it succeeds
    if (Chance(settings.showFailure)) return refuse("the advert could not be shown");
    ad.state_ = AdObject::State::Showing;
    showing_ = &ad;
    shownFor_ = 0;
    watched_ = false;
    HoldGame();
    overlay_->OpenFullScreen(ad.kind() == AdObject::Kind::Rewarded, settings);
    overlay_->UpdateFullScreen(showingLength(), 0, closeAllowed(), false);
    Post(ad, [](AdObject& a) { static_cast<FullScreenAd&>(a).OnAdOpening.Raise(); });
}

void AdNetwork::RunShowing() {
    if (!showing_) return;
    ApplyHold();
    shownFor_ += engine_.time.unscaledDeltaTime;
    float length = showingLength();
    if (showing_->kind() == AdObject::Kind::Rewarded && !watched_ && shownFor_ + 1e-9 >= length) {
        watched_ = true;
        Post(*showing_, [](AdObject& a) { static_cast<RewardedAd&>(a).OnUserEarnedReward.Raise(Reward{}); });
    }
    if (showing_->kind() == AdObject::Kind::Interstitial && shownFor_ + 1e-9 >= length) watched_ = true;
    float progress = length > 0 ? static_cast<float>(std::min<double>(1, shownFor_ / length)) : 1.f;
    overlay_->UpdateFullScreen(std::max(0.f, length - static_cast<float>(shownFor_)), progress,
                               closeAllowed(), watched_);
}

void AdNetwork::EndShow(bool raiseClosed) {
    AdObject* ad = showing_;
    showing_ = nullptr;
    ReleaseGame();
    overlay_->CloseFullScreen();
    if (ad && raiseClosed) Post(*ad, [](AdObject& a) { static_cast<FullScreenAd&>(a).OnAdClosed.Raise(); });
}

void AdNetwork::Forget(AdObject& ad) {
    if (showing_ == &ad) EndShow(false);
    for (auto& p : pending_)
        if (auto held = p.ad.lock(); !held || held.get() == &ad) p.raise = nullptr;
}

void AdNetwork::HoldGame() {
    if (!holding_) {
        heldTimeScale_ = engine_.time.timeScale;
        heldAudioPaused_ = engine_.platform().audio().paused();
        holding_ = true;
    }
    ApplyHold();
}

void AdNetwork::ApplyHold() {
    engine_.time.timeScale = 0;
    engine_.platform().audio().SetPaused(true);
    engine_.platform().input().SetBlocked(true);
}

void AdNetwork::ReleaseGame() {
    if (!holding_) return;
    holding_ = false;
    engine_.time.timeScale = heldTimeScale_;
    engine_.platform().audio().SetPaused(heldAudioPaused_);
    engine_.platform().input().SetBlocked(false);
}

// ---- the frame

void AdNetwork::Post(AdObject& ad, std::function<void(AdObject&)> raise) {
    pending_.push_back({engine_.time.frameCount, ad.weak_from_this(), std::move(raise)});
}

void AdNetwork::DeliverDue() {
    int64_t frame = engine_.time.frameCount;
    // Only what was queued before this frame; what the listeners queue now waits for the next one.
    size_t due = 0;
    while (due < pending_.size() && pending_[due].frame < frame) ++due;
    std::vector<Pending> now(std::make_move_iterator(pending_.begin()),
                             std::make_move_iterator(pending_.begin() + static_cast<long>(due)));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(due));
    for (Pending& p : now) {
        auto ad = p.ad.lock();
        if (!ad || !p.raise || ad->state_ == AdObject::State::Destroyed) continue;
        try {
            p.raise(*ad);
        } catch (const std::exception& e) {
            Log::Error("ad network: a listener of advert \"", ad->unitId(), "\" threw: ", e.what());
        } catch (...) {
            Log::Error("ad network: a listener of advert \"", ad->unitId(), "\" threw");
        }
    }
}

void AdNetwork::Update() {
    if (!pendingInit_.empty()) {
        auto callbacks = std::move(pendingInit_);
        pendingInit_.clear();
        for (auto& done : callbacks) done();
    }
    DeliverDue();
    AnswerLoads();
    RunShowing();
    bool banner = false;
    for (const auto& weak : ads_)
        if (auto ad = weak.lock(); ad && ad->kind() == AdObject::Kind::Banner)
            banner = banner || static_cast<BannerView&>(*ad).drawn();
    overlay_->SetBanner(banner, settings);
}

bool AdNetwork::Chance(float probability) {
    if (probability >= 1) return true;
    if (probability <= 0) return false;
    return std::uniform_real_distribution<float>(0, 1)(random_) < probability;
}

}  // namespace gx
