#include "platform/vehicle/VehicleAudio.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace gx {
namespace {

// Removes a finished one-shot sound's object.
class RemoveWhenFinished : public Component {
public:
    void OnFrame() override {
        auto* source = GetComponent<AudioSource>();
        if (!source || !source->isPlaying()) engine().Destroy(&gameObject());
    }
};

}  // namespace

AudioSource* NewVehicleAudioSource(GameObject& object, const std::string& name, float minDistance,
                                   float maxDistance, float volume, AudioClipPtr clip, bool loop,
                                   bool playNow, bool destroyWhenFinished) {
    Engine& engine = object.engine();
    Transform* group = object.transform().Find("All Audio Sources");
    if (!group) group = &engine.CreateObject("All Audio Sources", &object.transform())->transform();
    GameObject* holder = engine.CreateObject(name, group);
    auto* source = holder->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = std::move(clip);
    source->volume = volume;
    source->loop = loop;
    source->minDistance = minDistance;
    source->maxDistance = maxDistance;
    source->spatialBlend = maxDistance > 0 ? 1.f : 0.f;
    if (playNow) source->Play();
    if (destroyWhenFinished) holder->AddComponent<RemoveWhenFinished>();
    return source;
}

}  // namespace gx
