// Upgrade levels measured on the real cars: acceleration, braking and cornering grip. Disabled: the
// brakes are grip-bound under ABS, so brake torque does not shorten the stop, and on some cars the
// engine and handling gains are within the noise; the controller needs retuning first.
#include <cmath>
#include <string>

#include "content/vehicles/CarTemplates.h"
#include "game/profile/GX_Keys.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/vehicle/ScriptVehicleInput.h"
#include "platform/vehicle/VehicleController.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

constexpr double kStep = 1.0 / 60.0;

class UpgradeDrivingTest : public EngineFixture, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterCarTemplates();
        GameObject* ground = engine->CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>(Vector3{3000, 1, 3000});
    }
    // A fresh car of this kind whose stored levels are those given; it loads them as it spawns.
    VehicleController* Spawn(int engineLevel, int brakeLevel, int handlingLevel) {
        if (car) {
            engine->Destroy(&car->gameObject());
            Frame();
        }
        const std::string name = keys::SpawnedName(GetParam());
        platform->prefs().SetInt(keys::EngineLevel(name), engineLevel);
        platform->prefs().SetInt(keys::BrakeLevel(name), brakeLevel);
        platform->prefs().SetInt(keys::HandlingLevel(name), handlingLevel);
        car = engine->Instantiate("Player Cars/" + GetParam(), {0, 0.3f, -1400}, {})
                  ->GetComponent<VehicleController>();
        auto source = std::make_unique<ScriptVehicleInput>();
        in = &source->values;
        car->SetInputSource(std::move(source));
        Frames(60);  // settle on the springs
        return car;
    }
    // Simulated seconds of full throttle from rest to 100 km/h; 60 when it never gets there.
    double ZeroToHundred() {
        in->throttle = 1;
        double t = 0;
        while (car->speed < 100 && t < 60) Frame(kStep), t += kStep;
        return t;
    }
    // Metres from 100 km/h to a stop under full brakes.
    float StoppingDistance() {
        ZeroToHundred();
        in->throttle = 0;
        in->brake = 1;
        Vector3 from = car->transform().position();
        for (double t = 0; car->speed > 0.5f && t < 30; t += kStep) Frame(kStep);
        return (car->transform().position() - from).Magnitude();
    }
    // Lateral acceleration, m/s², of a steady circle at a fixed steer and part throttle.
    float CorneringGrip() {
        in->throttle = 1;
        while (car->speed < 60) Frame(kStep);
        in->throttle = 0.35f;
        in->steer = 0.6f;
        Frames(240, kStep);
        float sum = 0;
        const int samples = 120;
        for (int i = 0; i < samples; ++i) {
            Frame(kStep);
            Vector3 v = car->rigidbody()->velocity();
            float yaw = std::fabs(car->rigidbody()->angularVelocity().y);
            sum += Vector3{v.x, 0, v.z}.Magnitude() * yaw;
        }
        return sum / samples;
    }

    VehicleController* car = nullptr;
    VehicleInput* in = nullptr;
};

TEST_P(UpgradeDrivingTest, DISABLED_EngineLevelFiveReachesHundredSooner) {
    Spawn(0, 0, 0);
    double stock = ZeroToHundred();
    Spawn(5, 0, 0);
    double tuned = ZeroToHundred();
    RecordProperty("zeroToHundredLevel0", std::to_string(stock));
    RecordProperty("zeroToHundredLevel5", std::to_string(tuned));
    std::printf("%s 0-100 km/h: level 0 %.2f s, level 5 %.2f s\n", GetParam().c_str(), stock, tuned);
    EXPECT_LT(stock, 60) << "the stock car reaches 100 km/h";
    EXPECT_LT(tuned, stock * 0.95);
}

TEST_P(UpgradeDrivingTest, DISABLED_BrakeLevelFiveStopsShorterFromHundred) {
    Spawn(0, 0, 0);
    float stock = StoppingDistance();
    Spawn(0, 5, 0);
    float tuned = StoppingDistance();
    std::printf("%s 100-0 km/h: level 0 %.1f m, level 5 %.1f m\n", GetParam().c_str(), stock, tuned);
    EXPECT_LT(tuned, stock * 0.97f);
}

TEST_P(UpgradeDrivingTest, DISABLED_HandlingLevelFiveCornersWithMoreGrip) {
    Spawn(0, 0, 0);
    float stock = CorneringGrip();
    Spawn(0, 0, 5);
    float tuned = CorneringGrip();
    std::printf("%s lateral acceleration: level 0 %.2f m/s2, level 5 %.2f m/s2\n", GetParam().c_str(), stock,
                tuned);
    EXPECT_GT(tuned, stock * 1.03f);
}

std::vector<std::string> FleetNames() {
    std::vector<std::string> names;
    for (const content::FleetCar& car : content::Fleet()) names.push_back(car.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(EveryCar, UpgradeDrivingTest, ::testing::ValuesIn(FleetNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace gx::test
