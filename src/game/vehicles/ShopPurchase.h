#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gx {

// One shop purchase: the coins, the spent-coin total and the keys the purchase owns or selects are
// saved in one profile transaction, so a crash never keeps the coins without the part or the part
// without the coins. Applying the part to the car and the purchase sound are the caller's.
//
//     if (ShopPurchase(price, {{owned, 1}, {selected, i}}).Buy()) { manager->ApplyUpgrade(i); ... }
class ShopPurchase {
public:
    static constexpr int kRefusedSound = 24;
    static constexpr const char* kNotEnoughCoins = "NOT ENOUGH COINS";

    struct Write {
        std::string key;
        int value = 1;
    };

    // `alsoStore` holds the purchase's writes that are more than an int key (a float, a manager's
    // own save); it runs inside the same transaction after `writes`.
    explicit ShopPurchase(int price, std::vector<Write> writes = {}, std::function<void()> alsoStore = {})
        : price_(price), writes_(std::move(writes)), alsoStore_(std::move(alsoStore)) {}

    // Some shops refuse without a sound or a toast.
    ShopPurchase& SilentRefusal() {
        silentRefusal_ = true;
        return *this;
    }

    // Short of coins: sound 24 and "NOT ENOUGH COINS" (unless silent), nothing changes, false.
    // Otherwise the coins are spent and the writes stored together, true.
    bool Buy() const;

private:
    int price_;
    std::vector<Write> writes_;
    std::function<void()> alsoStore_;
    bool silentRefusal_ = false;
};

}  // namespace gx
