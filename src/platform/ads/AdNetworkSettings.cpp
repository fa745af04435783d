#include "platform/ads/AdNetworkSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/JsonFields.h"

namespace gx {
namespace {

bool ReadAdvert(const nlohmann::json& j, AdNetworkSettings::HouseAdvert& out, std::string& error) {
    if (!j.is_object()) {
        error = "a house advert is not an object";
        return false;
    }
    std::vector<float> color;
    if (!json::Field(j, "title", out.title, error) || !json::Field(j, "line", out.line, error) ||
        !json::Field(j, "color", color, error))
        return false;
    if (!color.empty()) {
        if (color.size() != 3 && color.size() != 4) {
            error = "a house advert's colour needs 3 or 4 numbers";
            return false;
        }
        out.color = {color[0], color[1], color[2], color.size() == 4 ? color[3] : 1.f};
    }
    return true;
}

}  // namespace

std::optional<AdNetworkSettings> AdNetworkSettings::FromJson(const nlohmann::json& j, std::string& error) {
    AdNetworkSettings s;
    using json::Field;
    bool ok = Field(j, "fill", s.fill, error) && Field(j, "loadDelay", s.loadDelay, error) &&
              Field(j, "offline", s.offline, error) && Field(j, "showFailure", s.showFailure, error) &&
              Field(j, "rewardedLength", s.rewardedLength, error) &&
              Field(j, "rewardedCloseDelay", s.rewardedCloseDelay, error) &&
              Field(j, "interstitialLength", s.interstitialLength, error) &&
              Field(j, "interstitialCloseDelay", s.interstitialCloseDelay, error);
    if (!ok) return std::nullopt;
    if (auto adverts = j.find("houseAdverts"); adverts != j.end()) {
        if (!adverts->is_array()) {
            error = "field \"houseAdverts\" has the wrong type";
            return std::nullopt;
        }
        for (const auto& a : *adverts) {
            HouseAdvert advert;
            if (!ReadAdvert(a, advert, error)) return std::nullopt;
            s.houseAdverts.push_back(std::move(advert));
        }
    }
    if (std::string problem = s.Sanitize(); !problem.empty()) {
        error = problem;
        return std::nullopt;
    }
    return s;
}

std::string AdNetworkSettings::Sanitize() {
    std::string problem;
    auto chance = [&](float& v, const char* name) {
        if (std::isfinite(v) && v >= 0 && v <= 1) return;
        problem = std::string(name) + " must be between 0 and 1";
        v = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
    };
    auto seconds = [&](float& v, const char* name) {
        if (std::isfinite(v) && v >= 0) return;
        problem = std::string(name) + " must be zero or more seconds";
        v = 0;
    };
    chance(fill, "fill");
    chance(showFailure, "showFailure");
    seconds(loadDelay, "loadDelay");
    seconds(rewardedLength, "rewardedLength");
    seconds(rewardedCloseDelay, "rewardedCloseDelay");
    seconds(interstitialLength, "interstitialLength");
    seconds(interstitialCloseDelay, "interstitialCloseDelay");
    return problem;
}

}  // namespace gx
