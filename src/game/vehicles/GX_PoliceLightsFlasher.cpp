/*
 * Finds the car's lamps by object name once, at creation, then switches them between blue and red
 * from the engine clock. The controller's event only sets or clears the on state; the frame update
 * does the flashing while it is set. Lamps added or renamed after creation are not picked up.
 */
#include "game/vehicles/GX_PoliceLightsFlasher.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Shape.h"
#include "platform/vehicle/VehicleController.h"

namespace gx {
namespace {

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

void GX_PoliceLightsFlasher::OnCreate() {
    car_ = GetComponent<VehicleController>();
    // Lens and flare of one lamp share their parent and number: "Blue Lens 2" and "Blue Flare 2".
    std::function<void(Transform&)> visit = [&](Transform& t) {
        for (int i = 0; i < t.childCount(); ++i) {
            Transform& child = t.GetChild(i);
            const std::string& name = child.gameObject().name();
            bool blue = StartsWith(name, "Blue Lens ");
            if (blue || StartsWith(name, "Red Lens ")) {
                Lamp lamp;
                lamp.lens = child.gameObject().GetComponent<Shape>();
                lamp.blue = blue;
                std::string flare = (blue ? "Blue Flare " : "Red Flare ") + name.substr(name.rfind(' ') + 1);
                // A lens without a matching flare keeps an empty reference, which Show skips; the
                // lens still glows.
                if (Transform* f = t.Find(flare)) lamp.flare = &f->gameObject();
                lamps_.push_back(lamp);
            }
            // Goes into lenses too, so lamps are found at any depth under the car.
            visit(child);
        }
    };
    visit(transform());
    if (VehicleController* car = car_.get())
        car->OnPoliceLightsActivated.Subscribe(this, &GX_PoliceLightsFlasher::PoliceLightsActivated);
}

void GX_PoliceLightsFlasher::OnDestroy() {
    if (VehicleController* car = car_.get())
        car->OnPoliceLightsActivated.Unsubscribe(this, &GX_PoliceLightsFlasher::PoliceLightsActivated);
}

void GX_PoliceLightsFlasher::PoliceLightsActivated(int on) {
    on_ = on != 0;
    // Frames do nothing once the lights are off, so the lamps must be darkened here or they would
    // stay in their last phase.
    if (!on_) Show(false, false);
}

void GX_PoliceLightsFlasher::OnFrame() {
    if (!on_) return;
    // At 4 changes per second, 0.30 s gives floor(1.2) = 1, which is odd, so red is lit; each
    // colour lasts 0.25 s.
    bool bluePhase = static_cast<long long>(std::floor(engine().time.time * flashesPerSecond)) % 2 == 0;
    Show(bluePhase, !bluePhase);
}

void GX_PoliceLightsFlasher::Show(bool blueLit, bool redLit) {
    for (Lamp& lamp : lamps_) {
        bool lit = lamp.blue ? blueLit : redLit;
        if (Shape* lens = lamp.lens.get(); lens && lens->material) {
            Color c = lens->material->color;
            lens->material->emissionColor = lit ? Color{c.r * 3, c.g * 3, c.b * 3, 1} : Color::Black();
        }
        // Calls SetActive only on a change, since Show runs every frame while flashing.
        if (GameObject* flare = lamp.flare.get(); flare && flare->activeSelf() != lit) flare->SetActive(lit);
    }
}

}  // namespace gx
