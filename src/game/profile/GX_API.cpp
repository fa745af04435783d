/*
 * Keeps the coin and diamond balances and lists owned items on top of the preference store. A
 * wallet change reads the balance, adjusts it with clamped arithmetic and writes it back in one
 * transaction, then raises the change event. The unlock lists test whether ownership keys exist,
 * not what they hold, and building the vehicle list can itself write keys.
 */
#include "game/profile/GX_API.h"

#include <cstdint>
#include <limits>

#include "game/profile/GX_Keys.h"
#include "game/profile/GX_PlayerCars.h"
#include "game/profile/GX_Settings.h"
#include "platform/engine/Platform.h"
#include "platform/prefs/PrefsStore.h"

namespace gx {
namespace {

PrefsStore& Prefs() { return Platform::Current().prefs(); }

const GX_Settings& Settings() {
    static const GX_Settings fallback;
    auto s = GX_Settings::Instance();
    return s ? *s : fallback;  // a missing asset is logged by the loader
}

// Balances saturate instead of wrapping round to the opposite sign.
int SaturatingAdd(int a, int b) {
    // The sum is taken in 64 bits so it cannot overflow before the range tests: 2147483647 + 1 is
    // seen as 2147483648 and clamped back.
    int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}
int SaturatingSub(int a, int b) {
    // The smallest int has no positive counterpart, so negating it would overflow; the largest
    // int, one less than its magnitude, is used.
    return SaturatingAdd(a, b == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -b);
}

// Returns the full keys in slot order, not slot numbers: with slots 0 and 3 bought, the paint list
// is OwnedColor0, OwnedColor3.
template <class KeyOf>
std::vector<std::string> PresentKeys(KeyOf keyOf, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        if (std::string key = keyOf(i); Prefs().HasKey(key)) out.push_back(std::move(key));
    return out;
}

}  // namespace

int GX_API::GetCurrency() { return Prefs().GetInt(keys::kCurrency, Settings().startCurrency); }
int GX_API::GetDiamond() { return Prefs().GetInt(keys::kDiamond, Settings().startDiamonds); }

// Each wallet change reads and writes in one store transaction, so no other writer's change to the
// balance can fall in between and be overwritten.
void GX_API::ConsumeCurrency(int amount) {
    // Nothing here checks that the balance covers the amount: spending 500 from 300 stores -200.
    // The spent total changes in the same transaction as the balance.
    Prefs().Atomically([amount] {
        Prefs().SetInt(keys::kCurrency, SaturatingSub(GetCurrency(), amount));
        Prefs().SetInt(keys::kSpentCoin,
                       SaturatingAdd(Prefs().GetInt(keys::kSpentCoin, keys::kSpentCoinDefault), amount));
    });
    OnPlayerCoinsChanged.Raise();
}

void GX_API::AddCurrency(int amount) {
    Prefs().Atomically([amount] { Prefs().SetInt(keys::kCurrency, SaturatingAdd(amount, GetCurrency())); });
    OnPlayerCoinsChanged.Raise();
}

void GX_API::ConsumeDiamond(int amount) {
    Prefs().Atomically([amount] { Prefs().SetInt(keys::kDiamond, SaturatingSub(GetDiamond(), amount)); });
    // Diamonds share the coin event, so its listeners cannot tell which balance changed.
    OnPlayerCoinsChanged.Raise();
}

void GX_API::AddDiamond(int amount) {
    Prefs().Atomically([amount] { Prefs().SetInt(keys::kDiamond, SaturatingAdd(amount, GetDiamond())); });
    OnPlayerCoinsChanged.Raise();
}

std::vector<std::string> GX_API::GetUnlockedVehicles() {
    std::vector<std::string> owned;
    auto catalogue = GX_PlayerCars::Instance();
    if (!catalogue) return owned;
    for (const SelectablePlayerCars& entry : catalogue->playerCars) {
        std::string key = keys::Owned(entry.car.name);
        // Both prices must be zero or less: 0 coins with 5 diamonds is not free. The write
        // precedes the test below, so a vehicle granted now is already in this result.
        if (entry.price <= 0 && entry.diamond <= 0 && !Prefs().HasKey(key))
            Prefs().SetInt(key, keys::kFlagSet);
        if (Prefs().HasKey(key)) owned.push_back(key);
    }
    return owned;
}

std::vector<std::string> GX_API::GetUnlockedPaints() {
    return PresentKeys([](int i) { return keys::OwnedColor(i); }, keys::kPaintSlotCount);
}

std::vector<std::string> GX_API::GetUnlockedWheels() {
    return PresentKeys([](int i) { return keys::OwnedWheel(i); }, keys::kWheelSlotCount);
}

}  // namespace gx
