#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace gx {

// How the local ad network behaves: the asset "AdNetwork", changed by command-line flags and script
// steps. Member initialisers are the values used when the asset leaves a field unset.
struct AdNetworkSettings {
    static constexpr const char* kAssetType = "AdNetworkSettings";
    static constexpr const char* kResourceName = "AdNetwork";

    // One of the game's own adverts, drawn as UI.
    struct HouseAdvert {
        std::string title;
        std::string line;
        Color color{0.1f, 0.25f, 0.6f, 1};
    };

    float fill = 1;                // chance 0..1 that a load finds an advert
    float loadDelay = 1;           // real seconds from a load to its answer
    bool offline = false;          // no network: every load fails and the device reports no reachability
    float showFailure = 0;         // chance 0..1 that showing a loaded advert fails
    float rewardedLength = 15;     // seconds of video before the reward is earned
    float rewardedCloseDelay = 5;  // seconds before the close button may end the video early
    float interstitialLength = 5;  // seconds of the interstitial's countdown
    float interstitialCloseDelay = 3;
    std::vector<HouseAdvert> houseAdverts;

    static std::optional<AdNetworkSettings> FromJson(const nlohmann::json& json, std::string& error);
    // Clamps chances to 0..1 and times to at least zero; returns what was wrong, empty when nothing.
    std::string Sanitize();
};

}  // namespace gx
