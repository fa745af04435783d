#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdObject.h"

namespace gx {

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

// A rewarded video: the reward is earned only when it has played to the end.
class RewardedAd final : public FullScreenAd {
public:
    static std::shared_ptr<RewardedAd> Create(AdNetwork& network, const std::string& unitId);

    Event<Reward> OnUserEarnedReward;

private:
    RewardedAd(AdNetwork& network, const std::string& unitId)
        : FullScreenAd(network, Kind::Rewarded, unitId) {}
};

}  // namespace gx
