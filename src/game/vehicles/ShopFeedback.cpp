#include "game/vehicles/ShopFeedback.h"

#include "game/widgets/ButtonAudio.h"

namespace gx {

void ShopFeedback::Play(int sound) {
    if (ButtonAudio* audio = ButtonAudio::Instance.get()) audio->PlaySound(sound);
}

void ShopFeedback::PlayPartial(int sound, float seconds) {
    if (ButtonAudio* audio = ButtonAudio::Instance.get()) audio->PlayPartialSound(sound, 0, seconds);
}

}  // namespace gx
