#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class AudioSource;
class VehicleController;

// The engine's hum: a looped clip on the car whose pitch follows the engine speed, so it climbs
// through each gear and falls back at every upshift, and whose volume rises with the throttle. Silent
// while the engine is off. Sits on the car's root.
class EngineAudio : public Component {
public:
    AudioClipPtr engineClip;  // looped; none: silent
    float idlePitch = 0.6f;   // at the engine's idle speed
    float topPitch = 1.9f;    // at its highest speed
    float idleVolume = 0.3f;
    float fullVolume = 0.75f;
    float minDistance = 4, maxDistance = 90;

    // Pitch for an engine speed, between idlePitch and topPitch over [minRpm, maxRpm].
    float PitchFor(float rpm, float minRpm, float maxRpm) const;
    AudioSource* source() const { return source_.get(); }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    Ref<VehicleController> car_;
    Ref<AudioSource> source_;
    float throttle_ = 0;
};

}  // namespace gx
