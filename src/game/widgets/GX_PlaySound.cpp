/*
 * Plays a random clip as a one-shot on the object's audio source, adding a source if there is
 * none.
 */
#include "game/widgets/GX_PlaySound.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace gx {

void GX_PlaySound::OnCreate() {
    AudioSource* own = GetComponent<AudioSource>();
    if (!own) {
        own = gameObject().AddComponent<AudioSource>();
        // Set on an added source; an existing one keeps its own setting.
        own->playOnAwake = false;
    }
    source = own;
}

void GX_PlaySound::PlayCurrentSound() {
    AudioSource* s = source.get();
    if (!s || sounds.empty()) return;
    // size() is one past the last index, so this relies on an exclusive upper bound.
    AudioClipPtr clip = sounds[Random::Range(0, static_cast<int>(sounds.size()))];
    if (!clip) return;
    // Follows the time scale: at half speed a pitch of 1 becomes 0.5.
    s->pitch = Random::Range(pitchRange.x, pitchRange.y) * engine().time.timeScale;
    s->volume = volume;
    s->PlayOneShot(clip, volume);
}

}  // namespace gx
