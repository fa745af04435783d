#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace gx {

// The game settings asset ("Settings"). Member initialisers are the values used when the asset
// leaves a field unset.
struct GX_Settings {
    static constexpr const char* kAssetType = "GX_Settings";
    static constexpr const char* kResourceName = "Settings";

    int startCurrency = 10000;
    int startDiamonds = 0;
    int driftPointsMP = 1;
    float driftTime = 3;
    bool resetDriftPointsAfterCollision = true;
    float minimumCollision = 5;
    std::string labelSlideAudioClip;  // clip names, resolved through Resources
    std::vector<std::string> crashedAudioClips;
    std::string mainMenuSoundtrack;
    std::vector<std::string> gameplaySoundtrack;
    int ignoreLayers = 0;  // layer mask

    // Outside addresses and advert units.
    std::string socialPageUrl;
    std::string storePageUrl;
    std::string developerPageUrl;
    std::string roomServer = "127.0.0.1:7777";
    std::string chatServer = "127.0.0.1:7778";
    std::string networkAppId = "gx-patrol";
    std::string networkVersion = "1.0";
    std::vector<std::string> rewardedAdUnits;
    std::string bannerAdUnit;
    std::string interstitialAdUnit;

    // Loaded on first use and cached; null while the resource is missing or not a settings asset.
    static std::shared_ptr<GX_Settings> Instance();
    static std::optional<GX_Settings> FromJson(const nlohmann::json& json, std::string& error);
};

}  // namespace gx
