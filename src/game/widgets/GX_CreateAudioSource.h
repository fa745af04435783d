/*
 * Declares stateless helpers for creating audio sources and attaching filters to them. The
 * returned pointers are not owned by the caller: the components live on game objects.
 */
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"

namespace gx {

class AudioSource;
class AudioHighPassFilter;
class AudioLowPassFilter;
class GameObject;

// Makes positioned sounds: each a child of the object's "All Audio Sources" holder.
class GX_CreateAudioSource {
public:
    // Same as the overload below, with no mixer group named.
    static AudioSource* NewAudioSource(GameObject* object, const std::string& name, float minDistance,
                                       float maxDistance, float volume, AudioClipPtr clip, bool loop,
                                       bool playNow, bool destroyAfterFinished);
    // Pass 0 for both distances to get a non-positional sound. With destroyAfterFinished the
    // result must not be used once the clip's length has passed.
    static AudioSource* NewAudioSource(const std::string& mixerGroup, GameObject* object,
                                       const std::string& name, float minDistance, float maxDistance,
                                       float volume, AudioClipPtr clip, bool loop, bool playNow,
                                       bool destroyAfterFinished);
    static AudioHighPassFilter* NewHighPassFilter(AudioSource* source, float cutoffFrequency,
                                                  float resonance);
    static AudioLowPassFilter* NewLowPassFilter(AudioSource* source, float cutoffFrequency);
};

}  // namespace gx
