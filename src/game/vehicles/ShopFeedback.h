#pragma once

namespace gx {

// The sounds of the garage's and the dealer's buttons, through the scene's sound player. A refusal's
// sound and toast are ShopPurchase's.
struct ShopFeedback {
    static constexpr int kPurchaseSound = 19;

    static void Play(int sound);
    static void PlayPartial(int sound, float seconds);
};

}  // namespace gx
