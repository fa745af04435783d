#include <gtest/gtest.h>

#include <string>

#include "content/missions/CheckpointRuns.h"
#include "content/scenes/DrivingHud.h"
#include "content/scenes/MissionHud.h"
#include "content/vehicles/CarTemplates.h"
#include "game/driving/GX_GameplayManager.h"
#include "game/driving/GX_UICanvasManager.h"
#include "game/missions/CheckpointManager.h"
#include "game/missions/MissionClock.h"
#include "game/missions/MissionData.h"
#include "game/missions/MissionResultWindows.h"
#include "game/missions/SPMissionManager.h"
#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "game/widgets/ButtonAudio.h"
#include "game/widgets/MapTargetHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collision.h"
#include "platform/engine/Resources.h"
#include "platform/input/Input.h"
#include "platform/nav/RoadRouteNavigator.h"
#include "platform/network/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "game/missions/MissionTestScene.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

constexpr float kStartTime = 30;
// Four digits make the success window's two number forms differ: Reward shows "1500" and Coins
// "1,500".
constexpr int kPrize = 1500;

// Two short runs on open ground: three checkpoints 40 m apart along +x.
content::CheckpointRunSet TestRuns() {
    // Run 0 starts at (0, 0) and run 1 at (0, 20). Each has checkpoints at x = 40, 80 and 120 on
    // its own line, worth 5 seconds apiece. The arrival radius of 6 is far below the spacing of
    // 40, so a car standing on one checkpoint is out of reach of the next.
    content::CheckpointRunSet set;
    set.arrivalRadius = 6;
    for (int n = 0; n < 2; ++n) {
        content::CheckpointRunSet::Run run;
        run.spawn = {0, static_cast<float>(n * 20)};
        run.heading = 90;
        for (int i = 1; i <= 3; ++i) run.checkpoints.push_back({{40.f * i, run.spawn.y}, 5});
        set.runs.push_back(run);
    }
    return set;
}

void BuildScene(Engine& engine) {
    GameObject* building = engine.CreateObject("Building");
    building->SetTag("Building");
    building->transform().SetPosition({0, 5, 60});
    building->AddComponent<BoxCollider>(Vector3{20, 10, 20});
    BuildMissionTestScene(engine, 600, {-100, 0.25f, -100});
}

class CheckpointRunTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterCarTemplates();
        // Each prefab builder holds a copy of this pointer, so the runs outlive SetUp for as long
        // as the builders stay registered.
        auto runs = std::make_shared<content::CheckpointRunSet>(TestRuns());
        for (size_t i = 0; i < runs->runs.size(); ++i)
            Resources::RegisterPrefab("Missions/TimeCheckpoint/" + std::to_string(i), [runs, i](Engine& e) {
                return content::BuildCheckpointRun(e, *runs, i);
            });
        data = MissionData::Instance();
        ASSERT_TRUE(data);
        // Copied before the first change below, so that TearDown can put the original values back.
        saved = *data;
        data->selectedGameMode = static_cast<int>(MissionData::GameMode::TimeCheckpoint);
        data->selectedMissionIndex = 0;
        // Just entry 0 is replaced; run 1 keeps the catalogue's own time and prize.
        data->TimeCheckpointMissionData.missionStartTimes[0] = kStartTime;
        data->TimeCheckpointMissionData.missionRewards[0] = kPrize;
        engine->RegisterScene(0, "Start", [](Engine& e) { e.CreateObject("Menu"); });
        engine->RegisterScene(2, "City", BuildScene);
        ASSERT_TRUE(engine->LoadScene("City"));
        Frame();
    }
    void TearDown() override {
        *data = saved;  // the catalogue is shared by the whole run
        EngineFixture::TearDown();
    }
    SPMissionManager* Missions() { return SPMissionManager::Instance.get(); }
    MissionClock* Clock() { return MissionClock::Instance.get(); }
    CheckpointManager* Run() { return engine->FindObjectOfType<CheckpointManager>(); }
    VehicleController* Car() { return GX_GameplayManager::Instance()->currentPlayerCar.get(); }
    // A failed lookup returns the path in angle brackets, so a failing EXPECT_EQ shows which
    // object or Text is absent instead of crashing on null.
    std::string TextAt(const std::string& path) {
        GameObject* o = engine->Find(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<missing " + path + ">";
    }
    // False covers a missing object as well as one that is inactive itself or sits under an
    // inactive parent.
    bool Active(const std::string& path) {
        GameObject* o = engine->Find(path);
        return o && o->activeInHierarchy();
    }
    // The ASSERT returns from this helper alone; the calling test carries on after it.
    void Press(const std::string& path) {
        GameObject* o = engine->Find(path);
        ASSERT_NE(o, nullptr) << path;
        EXPECT_TRUE(o->GetComponent<Button>()->Press()) << path;
    }
    // Past the count-in: the mission runs and the car can drive.
    void Start() { engine->RunSeconds(3.3); }
    // This is a jump, not a drive, so nothing between the two places is passed. The velocity is
    // cleared so that old motion does not carry the car off the spot, and one frame lets the run
    // notice the new position.
    void MoveCarTo(Vector3 p) {
        Car()->transform().SetPosition(p + Vector3{0, 0.3f, 0});
        if (auto* body = Car()->GetComponent<Rigidbody>()) body->SetVelocity({});
        Frame();
    }
    // Checkpoint 2 gives x = 40 * 3 = 120. The z comes from the current run's spawn point, so the
    // same call suits either run.
    void Reach(int checkpoint) {
        MoveCarTo({40.f * (checkpoint + 1), 0, Run()->carSpawnPoint->transform().position().z});
    }
    // Compares the clip now set on the shared audio source, so a later sound replaces an earlier
    // one in this check.
    bool Playing(int soundId) {
        ButtonAudio* audio = ButtonAudio::Instance.get();
        return audio && audio->source && audio->source->clip == audio->audios.at(soundId);
    }
    // Escape is down for one frame and up for the next, so a later call starts from a released key
    // and counts as a new press. Each call toggles the pause and costs two frames.
    void PressPause() {
        platform->input().BeginFrame();
        platform->input().SetKey(Key::Escape, true);
        Frame();
        platform->input().BeginFrame();
        platform->input().SetKey(Key::Escape, false);
        Frame();
    }

    std::shared_ptr<MissionData> data;
    MissionData saved;
};

TEST_F(CheckpointRunTest, TheCarStartsAtTheRunsSpawnPointAndTheClockWaitsForTheCountIn) {
    Frame();  // the run sets itself up on its first frame
    EXPECT_NEAR(Vector3::Distance(Car()->transform().position(), {0, 0, 0}), 0, 1.6f);
    EXPECT_EQ(TextAt("MissionCanvas/ClockWindow/TCClock/Text"), "   00:30:00");
    EXPECT_EQ(TextAt("MissionCanvas/CheckpointWindow/Count"), "   0/3");
    EXPECT_FALSE(Active("MissionCanvas/ClockWindow/ParkingClock"));
    // After 2.5 s the count-in is still running. Start brings the total to 5.8 s, of which the
    // clock may lose less than 3 s, so the count-in has to last more than 2.8 s.
    engine->RunSeconds(2.5);
    EXPECT_FLOAT_EQ(Clock()->RemainingTime(), kStartTime) << "no time is lost before the car may drive";
    Start();
    EXPECT_LT(Clock()->RemainingTime(), kStartTime);
    EXPECT_GT(Clock()->RemainingTime(), kStartTime - 3);
    EXPECT_TRUE(Car()->canControl);
    EXPECT_TRUE(Active("CheckpointRun 0(Clone)/Checkpoints/Checkpoint 0"));
    EXPECT_FALSE(Active("CheckpointRun 0(Clone)/Checkpoints/Checkpoint 1"));
    EXPECT_TRUE(MapTargetHandler::Find(*engine)->hasDestination());
}

TEST_F(CheckpointRunTest, CheckpointsCountOnlyInOrderAndEachAddsItsBonus) {
    Start();
    Reach(1);
    EXPECT_EQ(Run()->targetWaypointIndex, 0) << "the second checkpoint before the first does nothing";
    EXPECT_EQ(TextAt("MissionCanvas/CheckpointWindow/Count"), "   0/3");
    // Read after Reach(1), since that call runs a frame too. The tolerance of 0.1 below allows for
    // the one frame in which the bonus lands.
    float before = Clock()->RemainingTime();
    Reach(0);
    EXPECT_EQ(Run()->targetWaypointIndex, 1);
    EXPECT_EQ(TextAt("MissionCanvas/CheckpointWindow/Count"), "   1/3");
    EXPECT_NEAR(Clock()->RemainingTime(), before + 5, 0.1f);
    EXPECT_TRUE(Playing(20));
    EXPECT_FALSE(Active("CheckpointRun 0(Clone)/Checkpoints/Checkpoint 0"));
    EXPECT_TRUE(Active("CheckpointRun 0(Clone)/Checkpoints/Checkpoint 1"));
}

TEST_F(CheckpointRunTest, TheLastCheckpointWinsPaysOnceSavesProgressAndNextLoadsTheNextRun) {
    int coins = GX_API::GetCurrency();
    Start();
    // Gives the run a minimum length for the PassedTime check below, which expects more than 2 s.
    engine->RunSeconds(2);
    for (int i = 0; i < 3; ++i) Reach(i);
    EXPECT_TRUE(Active("MissionCanvas/SuccessWindow"));
    EXPECT_FALSE(Active("MissionCanvas/ClockWindow"));
    EXPECT_TRUE(Playing(21)) << "the success sound, not the checkpoint sound";
    EXPECT_FALSE(MapTargetHandler::Find(*engine)->hasDestination());
    EXPECT_FALSE(Car()->canControl);
    const std::string w = "MissionCanvas/SuccessWindow/Window/";
    EXPECT_EQ(TextAt(w + "Mode"), "TimeCheckpoint");
    EXPECT_EQ(TextAt(w + "Level"), "1");
    EXPECT_EQ(TextAt(w + "Reward"), "1500");
    EXPECT_EQ(TextAt(w + "Coins"), "1,500");
    EXPECT_EQ(TextAt(w + "Time"), MissionClock::ConvertFloatTimeToStringFormat(Clock()->PassedTime()));
    EXPECT_GT(Clock()->PassedTime(), 2);
    EXPECT_EQ(GX_API::GetCurrency(), coins + kPrize);
    // The manager raises the success event again on a repeated call, so the payment needs its own
    // guard against being made twice.
    Missions()->InvokeSuccess();
    EXPECT_EQ(GX_API::GetCurrency(), coins + kPrize) << "a second success pays nothing";
    PrefsStore& prefs = platform->prefs();
    // The fallback of -1 matters: the first mission is saved as index 0, which a fallback of 0
    // could not tell from nothing saved. The second key holds 1 after the same win.
    EXPECT_EQ(prefs.GetInt(keys::kTimeCheckpointLastPassed, -1), 0);
    EXPECT_EQ(prefs.GetInt(keys::kPassedTCMissionNumber, 0), 1);
    EXPECT_EQ(data->TimeCheckpointMissionData.lastPassedMissionIndex, 0);

    EXPECT_FALSE(Active(w + "NextButton")) << "held back for a moment";
    engine->RunSeconds(SuccessWindow::kNextButtonDelay + 0.1);
    ASSERT_TRUE(Active(w + "NextButton"));
    Press(w + "NextButton");
    Frames(3);
    EXPECT_EQ(data->selectedMissionIndex, 1);
    EXPECT_TRUE(Active("CheckpointRun 1(Clone)")) << "the next run is set up";
    EXPECT_FALSE(Active("CheckpointRun 0(Clone)"));
}

TEST_F(CheckpointRunTest, TouchingABuildingFailsOnceAndBlocksALaterSuccess) {
    int coins = GX_API::GetCurrency();
    Start();
    ASSERT_TRUE(Car()->missionInteractionAction) << "the rule is installed one frame after set-up";
    // The rule is called by hand with a hit that names just the building, so no physics contact is
    // needed.
    Collision hit;
    hit.gameObject = engine->Find("Building");
    Car()->missionInteractionAction(hit);
    EXPECT_FALSE(Car()->missionInteractionAction) << "the rule fires once";
    EXPECT_TRUE(Active("MissionCanvas/FailWindow"));
    EXPECT_TRUE(Active("MissionCanvas/FailWindow/Window/Title"));
    EXPECT_EQ(TextAt("MissionCanvas/FailWindow/Window/Mode"), "TimeCheckpoint");
    EXPECT_EQ(TextAt("MissionCanvas/FailWindow/Window/Level"), "1");
    EXPECT_TRUE(Playing(22));
    EXPECT_FALSE(Car()->canControl);
    // Read with no frame run since the failure, then compared after three Reach calls: neither a
    // tick nor a 5 s checkpoint bonus may change the stopped clock.
    float frozen = Clock()->RemainingTime();
    for (int i = 0; i < 3; ++i) Reach(i);
    EXPECT_FALSE(Active("MissionCanvas/SuccessWindow"));
    EXPECT_EQ(GX_API::GetCurrency(), coins);
    EXPECT_FLOAT_EQ(Clock()->RemainingTime(), frozen) << "the clock stops with the failure";
}

TEST_F(CheckpointRunTest, TheClockRunningOutFailsTheRunOnce) {
    int fails = 0;
    SPMissionManager::OnFailMission.Subscribe([&] { ++fails; });
    Start();
    // Start has already used 3.3 s, so 33.3 s have run in all: the count-in and then the full 30
    // s. The clock must end at exactly 0, not below it, and the 2 s that follow must not raise the
    // event again.
    engine->RunSeconds(kStartTime);
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(Active("MissionCanvas/FailWindow"));
    EXPECT_EQ(Clock()->RemainingTime(), 0);
    EXPECT_NEAR(Clock()->PassedTime(), kStartTime, 0.1f);
    EXPECT_EQ(TextAt("MissionCanvas/ClockWindow/TCClock/Text"), "   00:00:00");
    engine->RunSeconds(2);
    EXPECT_EQ(fails, 1);
}

TEST_F(CheckpointRunTest, TheLastCheckpointReachedAsTheClockRunsOutWins) {
    Start();
    Reach(0);
    Reach(1);
    // The argument is negative and leaves 0.001 s: with 39.5 s remaining it is -39.499. Arrival
    // and expiry then fall in the same frame, and arrival has to win.
    Clock()->IncreaseRemainingTime(-(Clock()->RemainingTime() - 0.001f));
    Reach(2);  // the same frame takes the clock below zero
    EXPECT_TRUE(Active("MissionCanvas/SuccessWindow"));
    EXPECT_FALSE(Active("MissionCanvas/FailWindow"));
}

TEST_F(CheckpointRunTest, PauseStopsTheClockAndHidesTheMissionHud) {
    Start();
    float before = Clock()->RemainingTime();
    PressPause();
    EXPECT_FALSE(Active("MissionCanvas/ClockWindow/TCClock"));
    EXPECT_FALSE(Active("MissionCanvas/CheckpointWindow"));
    engine->RunSeconds(5);
    // The tolerance covers the frames that PressPause itself runs; five seconds of lost time would
    // far exceed it.
    EXPECT_NEAR(Clock()->RemainingTime(), before, 0.05f);
    PressPause();
    EXPECT_TRUE(Active("MissionCanvas/ClockWindow/TCClock"));
    EXPECT_TRUE(Active("MissionCanvas/CheckpointWindow"));
    engine->RunSeconds(1);
    EXPECT_LT(Clock()->RemainingTime(), before - 0.5f);
}

TEST_F(CheckpointRunTest, RetryRestartsTheSameRunFromTheFailureWindowAndThePausePanel) {
    for (const char* button :
         {"MissionCanvas/FailWindow/Window/RetryButton", "HudCanvas/OptionsPanel/Window/RestartButton"}) {
        Start();
        // Moves the target on to checkpoint 1 and adds bonus time, so the checks for index 0 and
        // 30 s below would catch a retry that kept old state.
        Reach(0);
        if (std::string(button).starts_with("Mission")) {
            Missions()->InvokeFail();
        } else {
            PressPause();
        }
        Press(button);
        Frames(3);
        EXPECT_EQ(data->selectedMissionIndex, 0);
        ASSERT_NE(Run(), nullptr);
        EXPECT_EQ(Run()->targetWaypointIndex, 0) << button;
        // Three frames after the press the new run is still in its count-in, so the clock shows
        // the untouched 30 s.
        EXPECT_FLOAT_EQ(Clock()->RemainingTime(), kStartTime) << button;
        // The second pass presses its button while the game is paused, so the restart also has to
        // bring time back to normal speed.
        EXPECT_EQ(engine->time.timeScale, 1) << button;
        EXPECT_FALSE(Active("MissionCanvas/FailWindow"));
    }
}

TEST(MissionTextTest, ClockAndPrizeFormats) {
    struct Case {
        float seconds;
        const char* text;
    };
    // The fields are minutes, seconds and hundredths, cut off and not rounded: 75.437 is 1 minute,
    // 15 seconds and 43 hundredths, and 59.999 stays at 00:59:99. There is no hours field, so 6000
    // s grows the minutes to three digits.
    for (Case c : {Case{0.5f, "00:00:50"},
                   {59.999f, "00:59:99"},
                   {600, "10:00:00"},
                   {75.437f, "01:15:43"},
                   {83.25f, "01:23:25"},
                   {0, "00:00:00"},
                   {6000, "100:00:00"}})
        EXPECT_EQ(MissionClock::ConvertFloatTimeToStringFormat(c.seconds), c.text) << c.seconds;
    // Commas split the digits into threes from the right, so 999 has none and 1000000 has two.
    EXPECT_EQ(GroupedNumber(12500), "12,500");
    EXPECT_EQ(GroupedNumber(0), "0");
    EXPECT_EQ(GroupedNumber(1000000), "1,000,000");
    EXPECT_EQ(GroupedNumber(999), "999");
}

}  // namespace
}  // namespace gx::test
