#pragma once

#include "game/profile/GX_Keys.h"
#include "platform/engine/Component.h"

namespace gx {

// The names of the quest keys and the counters behind them. The component itself does nothing; the
// names are here so that every writer of a quest uses the same ones.
class QuestManagerV2 : public Component {
public:
    static constexpr const char* MoreGames = keys::kMoreGames;
    static constexpr const char* RateUs = keys::kRateUs;
    static constexpr const char* FollowUs = keys::kFollowUs;
    static constexpr const char* Passed10Mission = keys::kPassed10Mission;
    static constexpr const char* Passed20Mission = keys::kPassed20Mission;
    static constexpr const char* Passed30Mission = keys::kPassed30Mission;
    static constexpr const char* PassedTCMissionNumber = keys::kPassedTCMissionNumber;
    static constexpr const char* PassedParkingMissionNumber = keys::kPassedParkingMissionNumber;
    static constexpr const char* PassedChaseMissionNumber = keys::kPassedChaseMissionNumber;
    static constexpr const char* Bought5Car = keys::kBought5Car;
    static constexpr const char* BoughtCarNumber = keys::kBoughtCarNumber;
    static constexpr const char* LoginMPFreeMode = keys::kLoginMPFreeMode;
    static constexpr const char* Spent100000Coin = keys::kSpent100000Coin;
    static constexpr const char* Spent200000Coin = keys::kSpent200000Coin;
    static constexpr const char* Spent300000Coin = keys::kSpent300000Coin;
    static constexpr const char* SpentCoin = keys::kSpentCoin;
    static constexpr const char* ChangeName = keys::kChangeName;
};

}  // namespace gx
