#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Light.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

// The scene's time of day: a clock in hours that runs with scaled game time, an hour event, and the
// sun and sky colours that follow the clock.
class SkyController : public Component {
public:
    float timeOfDay = 12;         // hours, 0 <= t < 24
    float dayLengthMinutes = 24;  // real minutes a whole day takes at time scale 1
    bool progressTime = true;
    Ref<Light> sun;                     // the scene's first directional light when left empty
    bool driveCameraBackground = true;  // the main camera's background follows the sky colour

    // Raised once for every whole hour the clock passes, whether it runs or jumps.
    Event<> OnHourChanged;

    int hour() const { return static_cast<int>(timeOfDay) % 24; }

    // A timeline position as a UI slider gives it: 0..1 is the whole day (0.5 is noon). Values
    // outside wrap around; a value that is not a number changes nothing.
    void SetSkyTimeline(float fraction);
    // Jumps to an hour of the day (wrapped into 0..24). The clock only runs forward: going from 20:00
    // to 05:00 passes nine hours and raises nine hour events, so hour counters stay in step.
    void SetTimeOfDay(float hours);
    // Runs the clock forward; negative or non-numeric amounts are ignored.
    void AdvanceHours(float hours);
    float timeline() const { return timeOfDay / 24.f; }

    // What a renderer draws for the sky at an hour: the dome's colours overhead and at the horizon
    // (which distant things fade into), the ambient light from above and from the ground, where the
    // fog starts (a share of the camera's far plane), how much of the starry sky shows and how
    // much of the sky the clouds cover.
    struct Look {
        Color zenith, horizon;
        Color ambientSky, ambientGround;
        float fogStart = 0.45f;
        float stars = 0;
        float cloudCover = 0.45f;
        float sunElevation = 0;  // degrees; below 0 the light in the sky is the moon
    };
    static Look LookAt(float hours);
    Look look() const { return LookAt(timeOfDay); }

    // The look of the sky at an hour: night dark blue, dawn and dusk orange, noon light blue.
    static Color SkyColorAt(float hours);
    static Color SunColorAt(float hours);
    static float SunIntensityAt(float hours);
    // Degrees above the horizon; negative at night.
    static float SunElevationAt(float hours);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Apply();

    Ref<Camera> camera_;
};

}  // namespace gx
