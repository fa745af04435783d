#pragma once

#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/ScriptVehicleInput.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"
#include "support/EngineFixture.h"

namespace gx::test {

// A flat world with cars built from designs and driven by script input.
class VehicleWorld : public EngineFixture {
protected:
    GameObject* Ground(float length = 2000, float width = 2000) {
        GameObject* g = engine->CreateObject("Ground");
        g->transform().SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>(Vector3{width, 1, length});
        return g;
    }

    GameObject* Building(const std::string& name, Vector3 at, Vector3 size) {
        GameObject* b = engine->CreateObject(name);
        b->SetTag("Building");
        b->transform().SetPosition(at + Vector3{0, size.y * 0.5f, 0});
        b->AddComponent<BoxCollider>(size);
        return b;
    }

    VehicleController* Car(Vector3 at = {}, const VehicleDesign& design = {}) {
        GameObject* car = VehicleFactory::BuildPatrolCar(*engine, design);
        car->transform().SetPosition(at);
        return car->GetComponent<VehicleController>();
    }

    // Gives the car script input and returns it for the test to set.
    VehicleInput& Drive(VehicleController* car) {
        auto source = std::make_unique<ScriptVehicleInput>();
        VehicleInput& values = source->values;
        car->SetInputSource(std::move(source));
        return values;
    }

    void Seconds(double s) { engine->RunSeconds(s); }

    // Runs frames until `done` holds or `limit` seconds pass; returns the time taken, or -1.
    template <class F>
    double Until(F done, double limit) {
        double t = 0;
        while (t < limit) {
            engine->Advance(1.0 / 60);
            t += 1.0 / 60;
            if (done()) return t;
        }
        return -1;
    }
};

}  // namespace gx::test
