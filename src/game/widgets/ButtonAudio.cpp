/*
 * Plays interface sounds by index through a single audio source, which is found or added on the
 * first frame. Until then, and whenever the source is gone, play requests do nothing. Partial
 * plays go through the normal path and add a delayed stop, guarded by a flag.
 */
#include "game/widgets/ButtonAudio.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/input/Input.h"

namespace gx {

void ButtonAudio::OnCreate() {
    // The first player created keeps the slot; a later one does not replace it.
    if (!Instance) Instance = this;
}

void ButtonAudio::OnDestroy() { Instance.ClearIf(this); }

void ButtonAudio::OnFirstFrame() {
    AudioSource* s = GetComponent<AudioSource>();
    if (!s) s = gameObject().AddComponent<AudioSource>();
    s->loop = false;
    s->playOnAwake = false;
    source = s;
}

void ButtonAudio::OnFrame() {
    // A test aid for keyboard builds. F2, since L switches the car's lights here.
    if (engine().platform().input().GetKeyDown(Key::F2)) PlaySound(playSoundIndex);
}

void ButtonAudio::PlaySound(int id) { PlaySound(id, 0.f); }

void ButtonAudio::PlaySound(int id, float startTime) {
    AudioSource* s = source.get();
    if (!s) return;
    // Comes before the id check, so an id out of range or an empty slot still silences the current
    // sound.
    if (s->isPlaying()) s->Stop();
    if (id < 0 || id >= static_cast<int>(audios.size()) || !audios[id]) return;
    s->clip = audios[id];
    s->SetTime(startTime);
    s->Play();
}

void ButtonAudio::PlayPartialSound(int id, float startTime, float duration) {
    PlaySound(id, startTime);
    partial_ = true;
    InvokeAfter(duration, [this] { StopPartialSound(); });
}

void ButtonAudio::StopPartialSound() {
    // With no partial play outstanding the source is left alone.
    if (!partial_) return;
    partial_ = false;
    if (AudioSource* s = source.get()) s->Stop();
}

}  // namespace gx
