#include "game/meta/Reklam.h"

#include "game/profile/GX_Settings.h"
#include "platform/ads/AdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace gx {

void Reklam::OnFirstFrame() {
    AdNetwork& network = engine().System<AdNetwork>();
    if (!network.reachable()) return;
    // The SDK's iOS pause-on-background setting has no counterpart here: the network holds the game
    // itself while an advert is up.
    CreateAndLoad();
}

void Reklam::OnDestroy() {
    if (interstitial) interstitial->Destroy();
    interstitial.reset();
}

void Reklam::CreateAndLoad() {
    auto settings = GX_Settings::Instance();
    interstitial = InterstitialAd::Create(engine().System<AdNetwork>(),
                                          settings ? settings->interstitialAdUnit : std::string());
    interstitial->OnAdClosed.Subscribe(this, &Reklam::ReloadAd);
    interstitial->OnAdFailedToShow.Subscribe(this, &Reklam::HandleFailedToShow);
    interstitial->LoadAd(AdRequest::Default());
}

void Reklam::ReloadAd() {
    if (interstitial) interstitial->Destroy();
    CreateAndLoad();
}

// A show asked for before the load finished leaves the advert loading; one that failed on screen is
// spent and replaced like a closed one.
void Reklam::HandleFailedToShow(AdError error) {
    Log::Info("Reklam: interstitial not shown: ", error.message);
    if (interstitial && interstitial->state() == AdObject::State::Shown) ReloadAd();
}

void Reklam::showInterstitialAd() {
    if (engine().System<AdNetwork>().reachable() && interstitial) interstitial->Show();
}

void Reklam::ShowInterstitial(Engine& engine) {
    GameObject* holder = engine.FindWithTag(kTag);
    Reklam* reklam = holder ? holder->GetComponent<Reklam>() : nullptr;
    if (!reklam) {
        Log::Info("Reklam: no interstitial holder in this scene");
        return;
    }
    reklam->showInterstitialAd();
}

}  // namespace gx
