#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdObject.h"

namespace gx {

// A full-screen advert with a countdown, closed by the player.
class InterstitialAd final : public FullScreenAd {
public:
    static std::shared_ptr<InterstitialAd> Create(AdNetwork& network, const std::string& unitId);

private:
    InterstitialAd(AdNetwork& network, const std::string& unitId)
        : FullScreenAd(network, Kind::Interstitial, unitId) {}
};

}  // namespace gx
