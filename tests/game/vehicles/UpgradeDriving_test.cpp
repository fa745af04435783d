// Upgrade levels measured on the real cars, under the default and the city driving aids:
// acceleration, braking, cornering grip, and a stable car at full lock either way.
#include <cmath>
#include <string>
#include <tuple>

#include "content/vehicles/CarTemplates.h"
#include "game/profile/GX_Keys.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/vehicle/ScriptVehicleInput.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kDefaultAids = 0;
constexpr int kCityAids = 6;

using UpgradeCase = std::tuple<std::string, int>;  // car, behaviour preset

class UpgradeDrivingTest : public EngineFixture, public ::testing::WithParamInterface<UpgradeCase> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterCarTemplates();
        engine->System<VehiclePackage>().SetBehaviorPreset(std::get<1>(GetParam()));
        GameObject* ground = engine->CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>(Vector3{3000, 1, 3000});
    }
    const std::string& CarName() const { return std::get<0>(GetParam()); }
    // A fresh car of this kind whose stored levels are those given; it loads them as it spawns.
    VehicleController* Spawn(int engineLevel, int brakeLevel, int handlingLevel) {
        if (car) {
            engine->Destroy(&car->gameObject());
            Frame();
        }
        const std::string name = keys::SpawnedName(CarName());
        platform->prefs().SetInt(keys::EngineLevel(name), engineLevel);
        platform->prefs().SetInt(keys::BrakeLevel(name), brakeLevel);
        platform->prefs().SetInt(keys::HandlingLevel(name), handlingLevel);
        car = engine->Instantiate("Player Cars/" + CarName(), {0, 0.3f, -1400}, {})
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
    // Lateral acceleration, m/s², on a skidpad: a fixed steer at a speed held at 60 km/h, where
    // every car is at the limit of its tyres.
    float CorneringGrip() {
        in->throttle = 1;
        while (car->speed < 60) Frame(kStep);
        in->steer = 0.6f;
        float sum = 0;
        const int settle = 240, samples = 120;
        for (int i = 0; i < settle + samples; ++i) {
            in->throttle = Clamp01((60 - car->speed) * 0.25f);
            Frame(kStep);
            Vector3 v = car->rigidbody()->velocity();
            float yaw = std::fabs(car->rigidbody()->angularVelocity().y);
            if (i >= settle) sum += Vector3{v.x, 0, v.z}.Magnitude() * yaw;
        }
        return sum / samples;
    }
    // The largest angle, degrees, between heading and travel while the wheel is held at full lock
    // from 100 km/h for three seconds.
    float FullLockSlip(float steer) {
        ZeroToHundred();
        in->throttle = 0.3f;
        in->steer = steer;
        float worst = 0;
        for (int i = 0; i < 180; ++i) {
            Frame(kStep);
            if (car->speed > 15) worst = std::max(worst, std::fabs(car->DriftAngle()) * kRad2Deg);
        }
        return worst;
    }

    VehicleController* car = nullptr;
    VehicleInput* in = nullptr;
};

TEST_P(UpgradeDrivingTest, EngineLevelFiveReachesHundredSooner) {
    Spawn(0, 0, 0);
    double stock = ZeroToHundred();
    Spawn(5, 0, 0);
    double tuned = ZeroToHundred();
    RecordProperty("zeroToHundredLevel0", std::to_string(stock));
    RecordProperty("zeroToHundredLevel5", std::to_string(tuned));
    EXPECT_LT(stock, 12) << "the stock car reaches 100 km/h";
    EXPECT_LT(tuned, stock * 0.92) << "0-100 km/h: level 0 " << stock << " s, level 5 " << tuned << " s";
}

TEST_P(UpgradeDrivingTest, BrakeLevelFiveStopsShorterFromHundred) {
    Spawn(0, 0, 0);
    float stock = StoppingDistance();
    Spawn(0, 5, 0);
    float tuned = StoppingDistance();
    RecordProperty("stopLevel0", std::to_string(stock));
    RecordProperty("stopLevel5", std::to_string(tuned));
    EXPECT_LT(stock, 50) << "the stock car stops like a patrol car";
    EXPECT_LT(tuned, stock * 0.92f) << "100-0 km/h: level 0 " << stock << " m, level 5 " << tuned << " m";
}

TEST_P(UpgradeDrivingTest, HandlingLevelFiveCornersWithMoreGrip) {
    Spawn(0, 0, 0);
    float stock = CorneringGrip();
    Spawn(0, 0, 5);
    float tuned = CorneringGrip();
    RecordProperty("gripLevel0", std::to_string(stock));
    RecordProperty("gripLevel5", std::to_string(tuned));
    EXPECT_GT(tuned, stock * 1.05f) << "lateral m/s²: level 0 " << stock << ", level 5 " << tuned;
}

TEST_P(UpgradeDrivingTest, FullLockAtHundredNeverSpinsTheCarStockOrTuned) {
    for (int level : {0, 5}) {
        for (float steer : {1.f, -1.f}) {
            Spawn(level, level, level);
            float slip = FullLockSlip(steer);
            RecordProperty("fullLockSlipLevel" + std::to_string(level), std::to_string(slip));
            EXPECT_LT(slip, 25) << "level " << level << ", steer " << steer;
            EXPECT_GT(car->transform().up().y, 0.9f) << "level " << level << ", steer " << steer;
        }
    }
}

std::vector<std::string> FleetNames() {
    std::vector<std::string> names;
    for (const content::FleetCar& car : content::Fleet()) names.push_back(car.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(EveryCar, UpgradeDrivingTest,
                         ::testing::Combine(::testing::ValuesIn(FleetNames()),
                                            ::testing::Values(kDefaultAids, kCityAids)),
                         [](const auto& info) {
                             return std::get<0>(info.param) +
                                    (std::get<1>(info.param) == kCityAids ? "_CityAids" : "_DefaultAids");
                         });

}  // namespace
}  // namespace gx::test
