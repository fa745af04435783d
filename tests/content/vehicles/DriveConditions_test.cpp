// The script conditions that read a car: what it hit, how far it went, how fast it goes, its flags.
#include <string>
#include <vector>

#include "content/script/ScriptRunner.h"
#include "content/vehicles/CarTemplates.h"
#include "content/vehicles/DriveRecorder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/ScriptVehicleInput.h"
#include "platform/vehicle/VehicleController.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

// Fixture with one drivable car and a wall straight ahead of it. Tests drive through `in`, set
// flags on `car`, and pass script text to Play, which collects what the script prints.
class DriveConditionsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterCarTemplates();
        GameObject* ground = engine->CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        // The box is 1 high and centred at y = -0.5, so the driving surface is at y = 0.
        ground->AddComponent<BoxCollider>(Vector3{200, 1, 200});
        GameObject* wall = engine->CreateObject("Wall");
        wall->SetTag("Building");
        // At 8 high and centred at y = 4, the wall stands on the ground. Its near face is at z =
        // 39.5, which leaves a car starting at z = 0 room to cover the 30 that the script asks for
        // before the hit.
        wall->transform().SetPosition({0, 4, 40});
        wall->AddComponent<BoxCollider>(Vector3{30, 8, 1});
        car = engine->Instantiate("Player Cars/PatrolSedan", {0, 0.25f, 0}, {})
                  ->GetComponent<VehicleController>();
        // The collided and moved conditions read this recorder. Ground has none, which is how one
        // failure case below gets its message.
        car->gameObject().AddComponent<content::DriveRecorder>();
        // Ownership moves to the car below, so the raw pointer to the values has to be taken
        // first. It is good only while the car keeps this source.
        auto source = std::make_unique<ScriptVehicleInput>();
        in = &source->values;
        car->SetInputSource(std::move(source));
    }
    // Runs a script to its end; the printed lines are kept.
    bool Play(const std::string& text) {
        ScriptRunner runner(*engine);
        runner.print = [this](const std::string& line) { lines.push_back(line); };
        std::string error;
        EXPECT_TRUE(runner.LoadText(text, error)) << error;
        // One engine frame follows each script step that is still running. The cap of 3000 frames
        // stops a script that never ends from hanging the test.
        for (int frame = 0; frame < 3000 && runner.Update(); ++frame) Frame();
        return !runner.failed();
    }
    std::string Last() const { return lines.empty() ? "" : lines.back(); }

    VehicleController* car = nullptr;
    VehicleInput* in = nullptr;
    std::vector<std::string> lines;
};

TEST_F(DriveConditionsTest, ADriveIntoAWallIsSeenByEveryCondition) {
    EXPECT_TRUE(
        Play("expect speed PatrolSedan(Clone) below 1\n"
             "expect flag PatrolSedan(Clone) horn false\n"));
    // The throttle stays in the input source, so it remains pressed through the whole of the next
    // script.
    in->throttle = 1;
    car->hornOn = true;
    // Only the light is switched on, so the script expects the lights flag true and the siren flag
    // false.
    car->sirenLightOn = true;
    EXPECT_TRUE(
        Play("wait until speed PatrolSedan(Clone) above 30 timeout 20\n"
             "expect flag PatrolSedan(Clone) horn true\n"
             "expect flag PatrolSedan(Clone) lights true\n"
             "expect flag PatrolSedan(Clone) siren false\n"
             "wait until collided PatrolSedan(Clone) Building timeout 20\n"
             "expect moved PatrolSedan(Clone) 30\n"))
        << Last();
}

TEST_F(DriveConditionsTest, AFailedConditionSaysWhatTheCarDid) {
    // Each text is only a fragment of the expected message, matched anywhere in the last printed
    // line. The car never gets throttle here, so the collision, distance and speed conditions fail
    // on a standing car.
    const std::pair<const char*, const char*> cases[] = {
        {"expect collided PatrolSedan(Clone) Building", "has hit nothing tagged Building"},
        {"expect moved PatrolSedan(Clone) 5", "m from its start"},
        {"expect speed PatrolSedan(Clone) above 50", "drives at"},
        {"expect flag PatrolSedan(Clone) siren true", "siren is off"},
        {"expect collided Ground Building", "keeps no drive record"},
        {"expect speed Ground above 1", "is not a car"},
        {"expect speed Nowhere above 1", "no object at Nowhere"},
        {"expect speed PatrolSedan(Clone) sideways 1", "bad step"},
        {"expect flag PatrolSedan(Clone) wipers true", "bad step"},
        {"expect moved PatrolSedan(Clone)", "bad step"},
    };
    for (auto [line, says] : cases) {
        EXPECT_FALSE(Play(line)) << line;
        EXPECT_NE(Last().find(says), std::string::npos) << line << " printed: " << Last();
    }
    // A bad step fails a wait at once instead of waiting for the timeout.
    EXPECT_FALSE(Play("wait until speed PatrolSedan(Clone) sideways 1 timeout 60"));
    EXPECT_NE(Last().find("bad step"), std::string::npos) << Last();
}

}  // namespace
}  // namespace gx::test
