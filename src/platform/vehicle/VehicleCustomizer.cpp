/*
 * Applies garage tuning to a car's wheels and moves it to and from the preference store. SaveStats
 * reads one wheel per axle group and writes ten floats; LoadStats reads them back, bounds them and
 * hands them to the same setters that callers can use directly. The setters change the live wheels
 * without touching the store, so a change must be followed by SaveStats to last. The class keeps
 * no state: car and store are joined by keys built from the object's name.
 */
#include "platform/vehicle/VehicleCustomizer.h"

#include <cmath>
#include <functional>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Platform.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

namespace gx {
namespace {

// Front means one of the two named front wheels, so on a six-wheeled car the middle and last axles
// both take the rear values.
bool IsFront(const VehicleController& car, const WheelCollider* w) {
    return w == car.frontLeftWheelCollider.get() || w == car.frontRightWheelCollider.get();
}

void ForWheels(VehicleController& car, bool front, const std::function<void(WheelCollider&)>& f) {
    for (WheelCollider* w : car.AllWheelColliders())
        if (IsFront(car, w) == front) f(*w);
}

// The wheel whose values stand for an axle in the store.
WheelCollider* Representative(VehicleController& car, bool front) {
    WheelCollider* named = front ? car.frontLeftWheelCollider.get() : car.rearLeftWheelCollider.get();
    if (named) return named;
    // With the left wheel unset, another wheel of the same group stands in: for the front that
    // leaves the right one, for the rear it can be an extra wheel. Null means the group is empty.
    for (WheelCollider* w : car.AllWheelColliders())
        if (IsFront(car, w) == front) return w;
    return nullptr;
}

PrefsStore* Store() {
    Platform* p = Platform::TryCurrent();
    return p ? &p->prefs() : nullptr;
}

float BaseWheelSize(const VehicleController& car, const PrefsStore& store) {
    return store.GetFloat(VehicleCustomizer::Key(car, VehicleCustomizer::kBaseWheelSize), 1.f);
}

// Reads one stored float, clamped into bounds; false when it is absent.
bool ReadStored(const PrefsStore& store, const std::string& key, float lo, float hi, float& out) {
    // HasKey keeps an absent key apart from a stored 0, which is a valid tuning value.
    if (!store.HasKey(key)) return false;
    float v = store.GetFloat(key, 0.f);
    // NaN compares false with both bounds, so it would pass the range test below and reach the
    // wheels. Infinity is dropped here too, not clamped.
    if (!std::isfinite(v)) {
        Log::Warning("vehicle tuning \"", key, "\" is not a number; ignored");
        return false;
    }
    if (v < lo || v > hi) {
        Log::Warning("vehicle tuning \"", key, "\" = ", v, " is outside ", lo, "..", hi, "; clamped");
        v = Clamp(v, lo, hi);
    }
    out = v;
    return true;
}

}  // namespace

// Renaming the object detaches the car from its saved tuning, and two cars with the same name
// share one set.
std::string VehicleCustomizer::Key(const VehicleController& car, const char* suffix) {
    return car.gameObject().name() + suffix;
}

void VehicleCustomizer::SaveStats(VehicleController& car) {
    PrefsStore* store = Store();
    if (!store) return;
    WheelCollider* front = Representative(car, true);
    WheelCollider* rear = Representative(car, false);
    // Both groups are checked before the first write, so a car lacking one leaves the stored set
    // as it was.
    if (!front || !rear) {
        Log::Warning("SaveStats on \"", car.gameObject().name(), "\": the car has no front or rear wheel");
        return;
    }
    store->SetFloat(Key(car, kFrontCamber), front->camber);
    store->SetFloat(Key(car, kRearCamber), rear->camber);
    // Kept as a difference from the base size: a scale of 1.2 over a base of 1 stores 0.2, and
    // LoadStats adds the base again. If the base changes in between, the restored size moves with
    // it.
    store->SetFloat(Key(car, kWheelRadius), front->transform().localScale().y - BaseWheelSize(car, *store));
    store->SetFloat(Key(car, kWheelOffset), front->wheelOffset);
    store->SetFloat(Key(car, kFrontSuspensionsDistance), front->suspensionDistance);
    store->SetFloat(Key(car, kRearSuspensionsDistance), rear->suspensionDistance);
    store->SetFloat(Key(car, kFrontSuspensionsSpring), front->suspensionSpring.spring);
    store->SetFloat(Key(car, kRearSuspensionsSpring), rear->suspensionSpring.spring);
    store->SetFloat(Key(car, kFrontSuspensionsDamper), front->suspensionSpring.damper);
    store->SetFloat(Key(car, kRearSuspensionsDamper), rear->suspensionSpring.damper);
}

bool VehicleCustomizer::LoadStats(VehicleController& car) {
    PrefsStore* store = Store();
    if (!store) return false;
    bool any = false;
    float v = 0;
    auto apply = [&](const char* suffix, float lo, float hi, void (*set)(VehicleController&, float)) {
        if (!ReadStored(*store, Key(car, suffix), lo, hi, v)) return;
        set(car, v);
        any = true;
    };
    apply(kFrontCamber, -45, 45, &SetFrontCambers);
    apply(kRearCamber, -45, 45, &SetRearCambers);
    // The base has to be added first, so this key bypasses apply. A stored -5 is within bounds but
    // on a base of 1 asks for -4, which ChangeWheelsSize raises to 0.1.
    if (ReadStored(*store, Key(car, kWheelRadius), -5, 5, v)) {
        ChangeWheelsSize(car, BaseWheelSize(car, *store) + v);
        any = true;
    }
    apply(kWheelOffset, -0.5f, 0.5f, &SetWheelOffsets);
    apply(kFrontSuspensionsDistance, 0, 1, &SetFrontSuspensionsDistances);
    apply(kRearSuspensionsDistance, 0, 1, &SetRearSuspensionsDistances);
    apply(kFrontSuspensionsSpring, 0, 1e6f, &SetFrontSuspensionsSpring);
    apply(kRearSuspensionsSpring, 0, 1e6f, &SetRearSuspensionsSpring);
    apply(kFrontSuspensionsDamper, 0, 1e6f, &SetFrontSuspensionsDamper);
    apply(kRearSuspensionsDamper, 0, 1e6f, &SetRearSuspensionsDamper);
    return any;
}

void VehicleCustomizer::SetFrontCambers(VehicleController& car, float degrees) {
    ForWheels(car, true, [&](WheelCollider& w) { w.camber = degrees; });
}

void VehicleCustomizer::SetRearCambers(VehicleController& car, float degrees) {
    ForWheels(car, false, [&](WheelCollider& w) { w.camber = degrees; });
}

void VehicleCustomizer::ChangeWheelsSize(VehicleController& car, float size) {
    // A wheel of no size cannot roll; the smallest rim keeps a tenth of the stock wheel.
    float s = std::isfinite(size) ? Clamp(size, 0.1f, 5.f) : 1.f;
    for (WheelCollider* w : car.AllWheelColliders()) {
        // x lies along the axle in the cars VehicleFactory builds, so the wheel's width stays put
        // while its height and length scale together.
        w->transform().SetLocalScale({1, s, s});
        if (GameObject* model = w->wheelModel.get()) model->transform().SetLocalScale({1, s, s});
    }
}

void VehicleCustomizer::SetWheelOffsets(VehicleController& car, float metres) {
    for (WheelCollider* w : car.AllWheelColliders()) w->wheelOffset = metres;
}

void VehicleCustomizer::SetFrontSuspensionsDistances(VehicleController& car, float metres) {
    ForWheels(car, true, [&](WheelCollider& w) { w.suspensionDistance = metres; });
}

void VehicleCustomizer::SetRearSuspensionsDistances(VehicleController& car, float metres) {
    ForWheels(car, false, [&](WheelCollider& w) { w.suspensionDistance = metres; });
}

void VehicleCustomizer::SetFrontSuspensionsSpring(VehicleController& car, float spring) {
    ForWheels(car, true, [&](WheelCollider& w) { w.suspensionSpring.spring = spring; });
}

void VehicleCustomizer::SetRearSuspensionsSpring(VehicleController& car, float spring) {
    ForWheels(car, false, [&](WheelCollider& w) { w.suspensionSpring.spring = spring; });
}

void VehicleCustomizer::SetFrontSuspensionsDamper(VehicleController& car, float damper) {
    ForWheels(car, true, [&](WheelCollider& w) { w.suspensionSpring.damper = damper; });
}

void VehicleCustomizer::SetRearSuspensionsDamper(VehicleController& car, float damper) {
    ForWheels(car, false, [&](WheelCollider& w) { w.suspensionSpring.damper = damper; });
}

}  // namespace gx
