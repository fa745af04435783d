/*
 * Makes this component the audio system's listener on enable and withdraws it on disable, if a
 * system exists.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"

namespace gx {

void AudioListener::OnEnable() { engine().System<AudioSystem>().SetListener(this); }

void AudioListener::OnDisable() {
    if (auto* system = engine().FindSystem<AudioSystem>()) system->ClearListener(this);
}

}  // namespace gx
