#pragma once

#include <string>

#include "platform/audio/AudioClip.h"

namespace gx {

class AudioSource;
class GameObject;

// A positioned sound on `object`, as a child of its "All Audio Sources" object (made when missing).
// maxDistance 0 gives a flat, non-positional sound. With destroyWhenFinished the source's object goes
// away once the clip has played.
AudioSource* NewVehicleAudioSource(GameObject& object, const std::string& name, float minDistance,
                                   float maxDistance, float volume, AudioClipPtr clip, bool loop,
                                   bool playNow, bool destroyWhenFinished);

}  // namespace gx
