#include "platform/sky/SkyController.h"

#include <array>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace gx {

namespace {

constexpr float kHoursPerDay = 24.f;

// Keys must stay in ascending hours from 0 to 24, since the lookup takes the first interval that
// fits; equal end colours avoid a jump at midnight.
struct Key {
    float hour;
    Color color;
};

// Sky colours through the day; between keys the colour is blended.
constexpr std::array<Key, 10> kSky{{
    {0.0f, {0.02f, 0.03f, 0.10f, 1}},
    {4.5f, {0.03f, 0.04f, 0.13f, 1}},
    {6.0f, {0.93f, 0.55f, 0.32f, 1}},
    {8.0f, {0.55f, 0.72f, 0.92f, 1}},
    {12.0f, {0.45f, 0.68f, 0.96f, 1}},
    {16.5f, {0.52f, 0.70f, 0.92f, 1}},
    {18.0f, {0.96f, 0.52f, 0.24f, 1}},
    {19.5f, {0.16f, 0.12f, 0.28f, 1}},
    {21.0f, {0.03f, 0.04f, 0.12f, 1}},
    {24.0f, {0.02f, 0.03f, 0.10f, 1}},
}};

struct LookKey {
    float hour;
    Color zenith, horizon, ambientSky, ambientGround;
    float fogStart;
};

// The dome through the day: a deep night, a hazy orange dawn, a clear noon, a red dusk. Night's
// ambient is low so that the lamps and headlights carry the street.
constexpr std::array<LookKey, 11> kLooks{{
    {0.0f, {0.010f, 0.015f, 0.05f, 1}, {0.04f, 0.055f, 0.12f, 1}, {0.07f, 0.085f, 0.16f, 1},
     {0.035f, 0.04f, 0.06f, 1}, 0.30f},
    {4.5f, {0.015f, 0.02f, 0.07f, 1}, {0.06f, 0.07f, 0.15f, 1}, {0.08f, 0.09f, 0.17f, 1},
     {0.04f, 0.04f, 0.06f, 1}, 0.30f},
    {5.6f, {0.12f, 0.14f, 0.32f, 1}, {0.62f, 0.38f, 0.34f, 1}, {0.24f, 0.21f, 0.28f, 1},
     {0.12f, 0.10f, 0.10f, 1}, 0.18f},
    {6.6f, {0.30f, 0.45f, 0.75f, 1}, {1.00f, 0.64f, 0.40f, 1}, {0.36f, 0.33f, 0.38f, 1},
     {0.22f, 0.18f, 0.15f, 1}, 0.20f},
    {8.0f, {0.30f, 0.53f, 0.90f, 1}, {0.74f, 0.81f, 0.90f, 1}, {0.36f, 0.41f, 0.50f, 1},
     {0.24f, 0.22f, 0.19f, 1}, 0.35f},
    {12.0f, {0.22f, 0.47f, 0.92f, 1}, {0.70f, 0.82f, 0.96f, 1}, {0.36f, 0.42f, 0.52f, 1},
     {0.25f, 0.23f, 0.20f, 1}, 0.45f},
    {16.5f, {0.25f, 0.49f, 0.88f, 1}, {0.76f, 0.80f, 0.88f, 1}, {0.36f, 0.40f, 0.48f, 1},
     {0.25f, 0.22f, 0.18f, 1}, 0.40f},
    {17.8f, {0.30f, 0.34f, 0.62f, 1}, {1.00f, 0.55f, 0.28f, 1}, {0.36f, 0.29f, 0.30f, 1},
     {0.21f, 0.15f, 0.11f, 1}, 0.28f},
    {19.0f, {0.09f, 0.08f, 0.24f, 1}, {0.52f, 0.24f, 0.22f, 1}, {0.17f, 0.14f, 0.22f, 1},
     {0.08f, 0.06f, 0.07f, 1}, 0.28f},
    {20.5f, {0.02f, 0.025f, 0.08f, 1}, {0.07f, 0.08f, 0.17f, 1}, {0.08f, 0.09f, 0.17f, 1},
     {0.04f, 0.04f, 0.06f, 1}, 0.30f},
    {24.0f, {0.010f, 0.015f, 0.05f, 1}, {0.04f, 0.055f, 0.12f, 1}, {0.07f, 0.085f, 0.16f, 1},
     {0.035f, 0.04f, 0.06f, 1}, 0.30f},
}};

constexpr Color kNoonSun{1.f, 0.97f, 0.9f, 1};
constexpr Color kLowSun{1.f, 0.55f, 0.25f, 1};
constexpr Color kMoon{0.45f, 0.55f, 0.85f, 1};

// fmod keeps the sign of its input, so -15 stays -15 and needs the added day to become 9.
float Wrap(float hours) {
    float h = std::fmod(hours, kHoursPerDay);
    return h < 0 ? h + kHoursPerDay : h;
}

}  // namespace

void SkyController::SetSkyTimeline(float fraction) {
    if (!std::isfinite(fraction)) return;
    SetTimeOfDay(fraction * kHoursPerDay);
}

// The inner Wrap normalises the target and the outer one makes the difference a forward distance:
// from 20 to 5 gives -15, hence 9 hours. Setting the current hour advances nothing.
void SkyController::SetTimeOfDay(float hours) {
    if (!std::isfinite(hours)) return;
    AdvanceHours(Wrap(Wrap(hours) - timeOfDay));
}

void SkyController::AdvanceHours(float hours) {
    if (!std::isfinite(hours) || hours <= 0) return;
    double before = timeOfDay;
    double after = before + hours;
    // Counted before wrapping, so midnight counts too: 23.5 plus 1 gives 24 - 23 = 1 event.
    long crossed = static_cast<long>(std::floor(after)) - static_cast<long>(std::floor(before));
    timeOfDay = Wrap(static_cast<float>(after));
    if (timeOfDay >= kHoursPerDay) timeOfDay = 0;  // float rounding of a value just below 24
    // The clock already holds its final value here, so on a jump every handler call reads the
    // destination hour, not the one being passed.
    for (long i = 0; i < crossed; ++i) OnHourChanged.Raise();
    Apply();
}

Color SkyController::SkyColorAt(float hours) {
    float h = Wrap(hours);
    for (size_t i = 0; i + 1 < kSky.size(); ++i) {
        const Key& a = kSky[i];
        const Key& b = kSky[i + 1];
        // At 7:00 the keys 6 and 8 enclose the hour and the blend is (7 - 6) / 2 = 0.5.
        if (h <= b.hour) return Color::Lerp(a.color, b.color, (h - a.hour) / (b.hour - a.hour));
    }
    return kSky.back().color;
}

SkyController::Look SkyController::LookAt(float hours) {
    float h = Wrap(hours);
    size_t i = 0;
    while (i + 2 < kLooks.size() && h > kLooks[i + 1].hour) ++i;
    const LookKey& a = kLooks[i];
    const LookKey& b = kLooks[i + 1];
    float t = Clamp01((h - a.hour) / (b.hour - a.hour));
    Look look;
    look.zenith = Color::Lerp(a.zenith, b.zenith, t);
    look.horizon = Color::Lerp(a.horizon, b.horizon, t);
    look.ambientSky = Color::Lerp(a.ambientSky, b.ambientSky, t);
    look.ambientGround = Color::Lerp(a.ambientGround, b.ambientGround, t);
    look.fogStart = Lerp(a.fogStart, b.fogStart, t);
    // Stars come out once the sun is well below the horizon and fade before dawn.
    float elevation = SunElevationAt(h);
    look.sunElevation = elevation;
    look.stars = Clamp01((-2.f - elevation) / 10.f);
    // Clouds build a little through the afternoon and thin out overnight.
    look.cloudCover = 0.4f + 0.12f * std::sin((h - 10.f) / 24.f * 2 * kPi);
    return look;
}

float SkyController::SunElevationAt(float hours) {
    // Sunrise at 6, highest (70 degrees) at noon, sunset at 18.
    return 70.f * std::sin((Wrap(hours) - 6.f) / 12.f * kPi);
}

Color SkyController::SunColorAt(float hours) {
    float elevation = SunElevationAt(hours);
    if (elevation <= 0) return kMoon;
    return Color::Lerp(kLowSun, kNoonSun, elevation / 30.f);
}

float SkyController::SunIntensityAt(float hours) {
    float elevation = SunElevationAt(hours);
    if (elevation <= -6) return 0.12f;  // moonlight
    // Twilight joins both neighbouring branches without a step: 0.12 at -6 degrees, 0.185 at -3,
    // 0.25 at the horizon.
    if (elevation <= 0) return Lerp(0.12f, 0.25f, (elevation + 6) / 6);
    return Lerp(0.25f, 1.15f, elevation / 35.f);
}

void SkyController::OnFirstFrame() {
    if (!sun) {
        for (Light* light : engine().FindObjectsOfType<Light>())
            if (light->kind == Light::Kind::Directional) {
                sun = light;
                break;
            }
    }
    Apply();
}

void SkyController::OnFrame() {
    if (!progressTime || dayLengthMinutes <= 0) return;
    // With a 24-minute day, one second adds 24 / 1440 hours, which is one game minute.
    AdvanceHours(engine().time.deltaTime * kHoursPerDay / (dayLengthMinutes * 60.f));
}

void SkyController::Apply() {
    if (Light* light = sun.get()) {
        float elevation = SunElevationAt(timeOfDay);
        // The light travels west at sunrise, north at noon and east at sunset; at night the moon
        // stands high in the south.
        float pitch = elevation > 0 ? elevation : 40.f;
        float yaw = elevation > 0 ? -90.f + (Wrap(timeOfDay) - 6.f) / 12.f * 180.f : 0.f;
        light->transform().SetRotation(Quaternion::Euler(pitch, yaw, 0));
        light->color = SunColorAt(timeOfDay);
        light->intensity = SunIntensityAt(timeOfDay);
    }
    if (!driveCameraBackground) return;
    // Looking the camera up walks the scene, so it is kept until it goes away.
    if (!camera_ || !camera_->isActiveAndEnabled()) camera_ = Camera::main(engine());
    if (Camera* camera = camera_.get()) camera->backgroundColor = SkyColorAt(timeOfDay);
}

}  // namespace gx
