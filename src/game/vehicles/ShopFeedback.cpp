#include "game/vehicles/ShopFeedback.h"

#include "game/widgets/ButtonAudio.h"
#include "game/widgets/GX_UIInformer.h"

namespace gx {

void ShopFeedback::Play(int sound) {
    if (ButtonAudio* audio = ButtonAudio::Instance.get()) audio->PlaySound(sound);
}

void ShopFeedback::PlayPartial(int sound, float seconds) {
    if (ButtonAudio* audio = ButtonAudio::Instance.get()) audio->PlayPartialSound(sound, 0, seconds);
}

void ShopFeedback::Refuse() {
    Play(kRefusedSound);
    if (GX_UIInformer* informer = GX_UIInformer::Instance.get()) informer->Info(kNotEnoughCoins);
}

}  // namespace gx
