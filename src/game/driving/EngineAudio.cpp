#include "game/driving/EngineAudio.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleController.h"

namespace gx {

float EngineAudio::PitchFor(float rpm, float minRpm, float maxRpm) const {
    float span = std::max(1.f, maxRpm - minRpm);
    float t = std::isfinite(rpm) ? Clamp01((rpm - minRpm) / span) : 0.f;
    return idlePitch + (topPitch - idlePitch) * t;
}

void EngineAudio::OnFirstFrame() {
    car_ = GetComponent<VehicleController>();
    if (car_ && engineClip)
        source_ = NewVehicleAudioSource(gameObject(), "Engine Sound AudioSource", minDistance, maxDistance,
                                        idleVolume, engineClip, true, false, false);
}

void EngineAudio::OnFrame() {
    VehicleController* car = car_.get();
    AudioSource* s = source_.get();
    if (!car || !s) return;
    if (!car->engineRunning) {
        if (s->isPlaying()) s->Stop();
        return;
    }
    float dt = engine().time.deltaTime;
    throttle_ += (car->input.throttle - throttle_) * Clamp01(8 * dt);
    s->pitch = PitchFor(car->engineRPM, car->minEngineRPM, car->maxEngineRPM);
    s->volume = idleVolume + (fullVolume - idleVolume) * Clamp01(throttle_);
    if (!s->isPlaying()) s->Play();
}

void EngineAudio::OnDisable() {
    if (AudioSource* s = source_.get()) s->Stop();
}

}  // namespace gx
