#pragma once

#include <string>
#include <vector>

#include "platform/engine/Event.h"

namespace gx {

// The wallet and unlocks. Keeps no state of its own: every read and write goes to the preference
// store, so what one scene writes the next one sees.
class GX_API {
public:
    static int GetCurrency();
    static int GetDiamond();
    static void ConsumeCurrency(int amount);
    static void AddCurrency(int amount);
    static void ConsumeDiamond(int amount);
    static void AddDiamond(int amount);

    // Marks free catalogue vehicles owned, then returns the ownership keys present, in catalogue order.
    static std::vector<std::string> GetUnlockedVehicles();
    static std::vector<std::string> GetUnlockedPaints();
    static std::vector<std::string> GetUnlockedWheels();

    // Raised after every wallet change; listeners re-read the balance.
    static inline StaticEvent<> OnPlayerCoinsChanged;
};

}  // namespace gx
