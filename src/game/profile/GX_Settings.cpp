/*
 * Loads the settings asset and builds it from JSON. Parsing starts from a default-constructed
 * object and overwrites its fields one after another, so the member initialisers act as the
 * fallback values. The caller receives a complete object or nothing, with the reason left in the
 * error text.
 */
#include "game/profile/GX_Settings.h"

#include "platform/engine/JsonFields.h"
#include "platform/engine/Resources.h"

namespace gx {

std::shared_ptr<GX_Settings> GX_Settings::Instance() { return Resources::Load<GX_Settings>(kResourceName); }

std::optional<GX_Settings> GX_Settings::FromJson(const nlohmann::json& j, std::string& error) {
    GX_Settings s;
    using json::Field;
    // The && chain stops at the first field that fails, so later fields are not read and cannot
    // replace its error. A new setting needs a line here as well as a member, or the asset cannot
    // change it.
    bool ok = Field(j, "startCurrency", s.startCurrency, error) &&
              Field(j, "startDiamonds", s.startDiamonds, error) &&
              Field(j, "driftPointsMP", s.driftPointsMP, error) &&
              Field(j, "driftTime", s.driftTime, error) &&
              Field(j, "resetDriftPointsAfterCollision", s.resetDriftPointsAfterCollision, error) &&
              Field(j, "minimumCollision", s.minimumCollision, error) &&
              Field(j, "labelSlideAudioClip", s.labelSlideAudioClip, error) &&
              Field(j, "crashedAudioClips", s.crashedAudioClips, error) &&
              Field(j, "mainMenuSoundtrack", s.mainMenuSoundtrack, error) &&
              Field(j, "gameplaySoundtrack", s.gameplaySoundtrack, error) &&
              Field(j, "ignoreLayers", s.ignoreLayers, error) &&
              Field(j, "socialPageUrl", s.socialPageUrl, error) &&
              Field(j, "storePageUrl", s.storePageUrl, error) &&
              Field(j, "developerPageUrl", s.developerPageUrl, error) &&
              Field(j, "roomServer", s.roomServer, error) && Field(j, "chatServer", s.chatServer, error) &&
              Field(j, "networkAppId", s.networkAppId, error) &&
              Field(j, "networkVersion", s.networkVersion, error) &&
              Field(j, "rewardedAdUnits", s.rewardedAdUnits, error) &&
              Field(j, "bannerAdUnit", s.bannerAdUnit, error) &&
              Field(j, "interstitialAdUnit", s.interstitialAdUnit, error);
    // A partly filled object is dropped here, so no caller sees a mix of asset values and defaults
    // after a failure.
    if (!ok) return std::nullopt;
    return s;
}

}  // namespace gx
