// The script steps and condition of the navigation target and the autopilot.
#include <string>
#include <vector>

#include "content/scenes/Scenes.h"
#include "content/script/ScriptRunner.h"
#include "content/vehicles/CarTemplates.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class NavigationStepsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterCarTemplates();
        engine->RegisterScene(2, "City", content::BuildCityScene);
    }
    // Runs the text as a script for at most 3600 frames. The result says whether a step failed.
    // LoadText has to accept the text either way, so a badly written step is expected to fail when
    // it runs, not when it is loaded.
    bool Play(const std::string& text) {
        ScriptRunner runner(*engine);
        runner.print = [this](const std::string& line) { lines.push_back(line); };
        std::string error;
        EXPECT_TRUE(runner.LoadText(text, error)) << error;
        for (int frame = 0; frame < 60 * 60 && runner.Update(); ++frame) Frame();
        return !runner.failed();
    }
    void ExpectFailures(const std::vector<std::pair<const char*, const char*>>& cases) {
        for (auto [line, says] : cases) {
            EXPECT_FALSE(Play(line)) << line;
            // Lines pile up over all the scripts of a test, so the message of the script just
            // played is the last one.
            std::string last = lines.empty() ? "" : lines.back();
            EXPECT_NE(last.find(says), std::string::npos) << line << " printed: " << last;
        }
    }
    std::vector<std::string> lines;
};

TEST_F(NavigationStepsTest, OutsideADrivingSceneTheStepsSayWhatIsMissing) {
    ExpectFailures({
        {"autopilot on", "no autopilot"},
        {"target 10 20", "no navigation target"},
        {"expect arrived 5", "no navigation target"},
        {"autopilot maybe", "use: autopilot on|off"},
        {"target 10", "use: target X Z"},
        {"expect arrived near", "bad step"},
    });
}

// The scripts share one engine, so the City, the car and the target carry over from one Play to
// the next. In the first, the autopilot is switched off right after it is switched on, which
// leaves the car far from its target and makes the arrival check fail with a distance.
TEST_F(NavigationStepsTest, TheTargetIsSetAndClearedAndArrivalIsMeasuredOnTheGround) {
    ASSERT_TRUE(
        Play("load City\n"
             "wait until flag PatrolSedan(Clone) controllable true timeout 10\n"
             "target 300 -202.5\n"
             "autopilot on\n"
             "autopilot off\n"));
    ExpectFailures({{"expect arrived 10", "m from the target"}});
    ASSERT_TRUE(
        Play("target -40 -202.5\n"
             "autopilot on\n"
             "wait until arrived 6 timeout 30\n"
             "expect collided PatrolSedan(Clone) Building false\n"
             "target off\n"));
    // The car stands within 6 m of the old target, so a limit of 1000 would pass if the target
    // were still set; the failure shows it was cleared.
    ExpectFailures({{"expect arrived 1000", "no navigation target"},
                    {"expect collided PatrolSedan(Clone) Building maybe", "bad step"}});
}

}  // namespace
}  // namespace gx::test
