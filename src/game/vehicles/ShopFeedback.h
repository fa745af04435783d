#pragma once

namespace gx {

// What the garage's and the dealer's buttons play and say, through the scene's sound player and toast.
struct ShopFeedback {
    static constexpr int kPurchaseSound = 19;
    static constexpr int kRefusedSound = 24;
    static constexpr const char* kNotEnoughCoins = "NOT ENOUGH COINS";

    static void Play(int sound);
    static void PlayPartial(int sound, float seconds);
    // Sound 24 and the "NOT ENOUGH COINS" toast.
    static void Refuse();
};

}  // namespace gx
