#include "content/world/WindowLights.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/sky/SkyController.h"

namespace gx::content {

bool WindowLights::LitAt(const Set& set, int hour) {
    if (set.onHour <= set.offHour) return hour >= set.onHour && hour < set.offHour;
    return hour >= set.onHour || hour < set.offHour;  // across midnight
}

void WindowLights::Apply() {
    SkyController* clock = sky.get();
    if (!clock) return;
    for (const Set& set : sets) {
        if (!set.material) continue;
        if (LitAt(set, clock->hour()))
            set.material->EnableKeyword("_EMISSION");
        else
            set.material->DisableKeyword("_EMISSION");
    }
}

void WindowLights::OnFirstFrame() {
    if (SkyController* clock = sky.get()) clock->OnHourChanged.Subscribe(this, &WindowLights::Apply);
    Apply();
}

void WindowLights::OnDestroy() {
    if (SkyController* clock = sky.get()) clock->OnHourChanged.Unsubscribe(this, &WindowLights::Apply);
}

TrafficSignalCycle::Lamp TrafficSignalCycle::LampAt(bool alongX, float seconds) const {
    const float half = greenSeconds + amberSeconds;
    float t = std::fmod(std::max(seconds, 0.f), 2 * half);
    if (!alongX) t = std::fmod(t + half, 2 * half);
    if (t < greenSeconds) return Green;
    if (t < half) return Amber;
    return Red;
}

void TrafficSignalCycle::Show(float seconds) {
    for (int axis = 0; axis < 2; ++axis) {
        Lamp lit = LampAt(axis == 0, seconds);
        for (int lamp = 0; lamp < 3; ++lamp) {
            if (!lamps[axis][lamp]) continue;
            if (lamp == lit)
                lamps[axis][lamp]->EnableKeyword("_EMISSION");
            else
                lamps[axis][lamp]->DisableKeyword("_EMISSION");
        }
    }
}

void TrafficSignalCycle::OnFirstFrame() { Show(clock_); }

void TrafficSignalCycle::OnFrame() {
    Lamp before = LampAt(true, clock_);
    clock_ += engine().time.deltaTime;
    if (LampAt(true, clock_) != before ||
        LampAt(false, clock_) != LampAt(false, clock_ - engine().time.deltaTime))
        Show(clock_);
}

}  // namespace gx::content
