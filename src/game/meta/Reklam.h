#pragma once

#include <memory>

#include "platform/ads/InterstitialAd.h"
#include "platform/engine/Component.h"

namespace gx {

class Engine;

// The interstitial holder, on an object tagged "Reklam2": keeps one interstitial loaded while the
// device is online and replaces it after every showing.
class Reklam : public Component {
public:
    static constexpr const char* kTag = "Reklam2";

    std::shared_ptr<InterstitialAd> interstitial;

    void showInterstitialAd();
    void ReloadAd();

    // What a fall into a parkour dead zone calls after respawning the player: finds the holder by
    // its tag and shows its interstitial. Does nothing in a scene without one.
    static void ShowInterstitial(Engine& engine);

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void CreateAndLoad();
    void HandleFailedToShow(AdError error);
};

}  // namespace gx
