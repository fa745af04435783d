#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/ads/AdNetworkSettings.h"
#include "platform/engine/EngineSystem.h"

namespace gx {

class AdObject;
class Engine;
class FullScreenAd;
class HouseAdOverlay;

// The local ad network that serves the game's adverts: its own house adverts, drawn as UI by
// HouseAdOverlay. Fill, load delay, reachability, show failures and lengths come from `settings`,
// so tests and scripts can have an advert fail, not fill or be closed early.
//
// Every advert event is queued and raised on the main thread in a later frame than its cause, as an
// SDK that reports from its own thread has its events forwarded. A listener that throws is logged
// and the other events still come.
//
// While a full-screen advert is up the game is held: time scale 0, audio paused, game input
// blocked, and the advert's modal canvas takes the UI. Closing it, destroying or dropping the advert
// object, or the network going away gives back exactly the time scale and audio state it found;
// the hold is re-applied every frame, so a listener that pauses or resumes meanwhile changes
// nothing that lasts.
class AdNetwork final : public EngineSystem {
public:
    explicit AdNetwork(Engine& engine);
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;

    AdNetworkSettings settings;

    // Starts the SDK; `onComplete` (optional) is raised in a later frame. Adverts load without it.
    void Initialize(std::function<void()> onComplete = {});
    bool initialized() const { return initialized_; }
    // Network reachability of the device.
    bool reachable() const { return !settings.offline; }

    // The full-screen advert on screen, or null.
    FullScreenAd* showing() const;
    double shownSeconds() const { return shownFor_; }
    float showingLength() const;
    // Whether the close button is up: the rewarded video has played to the end or the close delay
    // has passed.
    bool closeAllowed() const;
    // The close button: ends the advert on screen. False when none is up or it may not close yet.
    bool Close();
    // The banner strip drawn now, if any.
    bool bannerDrawn() const;

    int Priority() const override { return 50; }
    void Update() override;

    // Called by the advert factories (RewardedAd::Create...).
    void Register(AdObject& ad);

private:
    friend class AdObject;
    friend class FullScreenAd;

    struct Pending {
        int64_t frame;
        std::weak_ptr<AdObject> ad;
        std::function<void(AdObject&)> raise;
    };

    void StartLoad(AdObject& ad);
    void StartShow(FullScreenAd& ad);
    void Forget(AdObject& ad);  // destroyed or dropped
    void Post(AdObject& ad, std::function<void(AdObject&)> raise);
    void DeliverDue();
    void AnswerLoads();
    void RunShowing();
    void EndShow(bool raiseClosed);
    void HoldGame();
    void ApplyHold();
    void ReleaseGame();
    bool Chance(float probability);

    Engine& engine_;
    std::shared_ptr<AdNetwork*> self_;  // adverts hold it weakly: a network gone leaves them inert
    std::vector<std::weak_ptr<AdObject>> ads_;
    std::deque<Pending> pending_;
    std::vector<std::function<void()>> pendingInit_;
    AdObject* showing_ = nullptr;  // raw: cleared by Forget before the advert is freed
    double shownFor_ = 0;
    bool watched_ = false;
    bool holding_ = false;
    float heldTimeScale_ = 1;
    bool heldAudioPaused_ = false;
    bool initialized_ = false;
    std::mt19937 random_{20240611u};
    std::unique_ptr<HouseAdOverlay> overlay_;
};

}  // namespace gx
