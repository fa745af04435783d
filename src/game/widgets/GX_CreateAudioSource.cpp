/*
 * Creates audio sources through the vehicle package and then applies the game's own mixer, doppler
 * and spatial settings before playing. It can also schedule the sound's object for destruction.
 * The filter helpers attach a filter to the object of a source that already exists. Each function
 * returns null when given no object or source to work on.
 */
#include "game/widgets/GX_CreateAudioSource.h"

#include "platform/audio/AudioHighPassFilter.h"
#include "platform/audio/AudioLowPassFilter.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx {

AudioSource* GX_CreateAudioSource::NewAudioSource(GameObject* object, const std::string& name,
                                                  float minDistance, float maxDistance, float volume,
                                                  AudioClipPtr clip, bool loop, bool playNow,
                                                  bool destroyAfterFinished) {
    return NewAudioSource("", object, name, minDistance, maxDistance, volume, std::move(clip), loop, playNow,
                          destroyAfterFinished);
}

AudioSource* GX_CreateAudioSource::NewAudioSource(const std::string& mixerGroup, GameObject* object,
                                                  const std::string& name, float minDistance,
                                                  float maxDistance, float volume, AudioClipPtr clip,
                                                  bool loop, bool playNow, bool destroyAfterFinished) {
    if (!object) return nullptr;
    // The package makes the source under "All Audio Sources"; the game's own rules go on top.
    AudioSource* source = VehiclePackage::NewAudioSource(*object, name, minDistance, maxDistance, volume,
                                                         clip, loop, false, false);
    source->outputAudioMixerGroup = mixerGroup;
    source->dopplerLevel = 0.5f;
    // Distances of 0 and 0 mean a flat sound heard equally everywhere; any other pair, such as 20
    // and 60, makes it fully positional.
    source->spatialBlend = (minDistance == 0 && maxDistance == 0) ? 0.f : 1.f;
    source->playOnAwake = playNow;
    if (playNow) source->Play();
    if (destroyAfterFinished) {
        GameObject* sound = &source->gameObject();
        if (clip) {
            // The delay is one clip length counted from this call, whether or not playNow started
            // the sound, so a looping source is removed after one length too.
            source->InvokeAfter(clip->length(), [sound] { sound->engine().Destroy(sound); });
        } else {
            // With no clip there is no length to wait for, so destruction is requested now and the
            // returned source belongs to an object on its way out.
            object->engine().Destroy(sound);
        }
    }
    return source;
}

AudioHighPassFilter* GX_CreateAudioSource::NewHighPassFilter(AudioSource* source, float cutoffFrequency,
                                                             float resonance) {
    if (!source) return nullptr;
    // Adds a component without looking for an existing one, so call it once per source and keep
    // the result to adjust the cutoff.
    auto* filter = source->gameObject().AddComponent<AudioHighPassFilter>();
    filter->cutoffFrequency = cutoffFrequency;
    filter->highpassResonanceQ = resonance;
    return filter;
}

AudioLowPassFilter* GX_CreateAudioSource::NewLowPassFilter(AudioSource* source, float cutoffFrequency) {
    if (!source) return nullptr;
    auto* filter = source->gameObject().AddComponent<AudioLowPassFilter>();
    // Resonance is not set here and stays at the component's default.
    filter->cutoffFrequency = cutoffFrequency;
    return filter;
}

}  // namespace gx
