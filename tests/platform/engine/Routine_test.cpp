/*
 * Checks when coroutines owned by a component start, resume and stop. Host supplies small routines
 * that log their progress with the frame number, and its OnAfterFrame adds "after", which shows
 * where in a frame a resumption falls. Setup runs one frame and clears the log, so tests start
 * their routines on frame 1 and the first frame they run is frame 2.
 */
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class Host : public Component {
public:
    std::vector<std::string> log;
    int frameSeen = 0;

    // The wait is taken by value because the coroutine keeps its parameters in its own frame; a
    // reference to a caller's temporary would dangle after the first suspension.
    Routine Steps(detail::WaitAwaiter wait) {
        log.push_back("start");
        co_await wait;
        log.push_back("resumed@" + std::to_string(engine().time.frameCount));
    }
    Routine Child() {
        log.push_back("child");
        co_await WaitFrames(2);
        log.push_back("child done@" + std::to_string(engine().time.frameCount));
    }
    Routine Parent() {
        log.push_back("parent");
        co_await Child();
        log.push_back("parent done@" + std::to_string(engine().time.frameCount));
    }
    // Has no end of its own, so ticks stops growing only when something outside stops the routine.
    Routine Forever() {
        for (;;) {
            co_await WaitFrames(1);
            ++ticks;
        }
    }
    int ticks = 0;

protected:
    void OnAfterFrame() override { log.push_back("after"); }
};

class RoutineTest : public EngineFixture {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        host = engine->CreateObject("Host")->AddComponent<Host>();
        Frame();  // frame 1
        host->log.clear();
    }
    // Runs until the routine resumes or the limit passes; returns the frame it resumed on, or -1.
    int ResumeFrame(int limit = 400, double dt = 1.0 / 60.0) {
        for (int i = 0; i < limit; ++i) {
            Frame(dt);
            for (auto& l : host->log)
                if (l.rfind("resumed@", 0) == 0) return std::stoi(l.substr(8));
        }
        return -1;
    }
};

TEST_F(RoutineTest, RunsSynchronouslyToItsFirstWait) {
    host->StartRoutine(host->Steps(WaitFrames(1)));
    EXPECT_EQ(host->log, (std::vector<std::string>{"start"}));
}

TEST_F(RoutineTest, EveryWaitResumesOnTheExpectedFrame) {
    struct Case {
        const char* name;
        detail::WaitAwaiter wait;
        float timeScale;
        int expectedFrame;  // started on frame 1, 60 frames per second
    };
    bool flag = false;
    // Started on frame 1, a wait of n frames resumes on frame n + 1. Half a second is 30 frames,
    // hence 31. The flag is set after frame 10, so the condition is first seen true on frame 11.
    Case cases[] = {
        {"one frame", WaitFrames(1), 1, 2},
        {"three frames", WaitFrames(3), 1, 4},
        {"zero seconds still waits a frame", WaitSeconds(0), 1, 2},
        {"half a second", WaitSeconds(0.5f), 1, 31},
        {"real seconds ignore time scale", WaitRealSeconds(0.5f), 0, 31},
        {"scaled seconds stop at scale 0", WaitSeconds(0.5f), 0, -1},
        {"until a condition", WaitUntil([&flag] { return flag; }), 1, 11},
    };
    for (Case& c : cases) {
        // Each case gets a fresh engine and host, so frameCount is back at 1 and expectedFrame
        // holds for every row.
        SetUp();
        flag = false;
        engine->time.timeScale = c.timeScale;
        host->StartRoutine(host->Steps(c.wait));
        int resumed = -1;
        // 100 frames is well past the latest expected frame, 31; a wait that does not end by then
        // leaves resumed at -1.
        for (int i = 0; i < 100 && resumed < 0; ++i) {
            if (engine->time.frameCount == 10) flag = true;
            Frame();
            for (auto& l : host->log)
                if (l.rfind("resumed@", 0) == 0) resumed = std::stoi(l.substr(8));
        }
        EXPECT_EQ(resumed, c.expectedFrame) << c.name;
        TearDown();
    }
    // The test framework still calls TearDown after the body, so the fixture must be built again
    // here.
    SetUp();
}

TEST_F(RoutineTest, EndOfFrameWaitResumesAfterTheFrameHooks) {
    host->StartRoutine(host->Steps(WaitEndOfFrame()));
    Frame();
    EXPECT_EQ(host->log, (std::vector<std::string>{"start", "after", "resumed@2"}));
}

TEST_F(RoutineTest, PhysicsStepWaitResumesAfterTheNextStep) {
    host->StartRoutine(host->Steps(WaitPhysicsStep()));
    // Setup left 1/60 s in the accumulator, and 0.001 s more is not enough for a step. The 0.02 s
    // frame that follows brings one, and the routine resumes before that frame's hooks.
    Frame(0.001);  // no step yet
    EXPECT_EQ(host->log, (std::vector<std::string>{"start", "after"}));
    Frame(0.02);
    EXPECT_EQ(host->log, (std::vector<std::string>{"start", "after", "resumed@3", "after"}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    host->StartRoutine(host->Parent());
    Frames(3);
    // Child starts within Parent's own start, waits two frames and ends on frame 3. Parent goes on
    // in that same frame, ahead of "after", without losing a frame to the hand-over.
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent", "child", "after", "child done@3",
                                                   "parent done@3", "after", "after"}));
}

TEST_F(RoutineTest, StoppedByHandleByDeactivationAndWithItsOwner) {
    RoutineHandle h = host->StartRoutine(host->Forever());
    Frames(3);
    EXPECT_EQ(host->ticks, 3);
    host->StopRoutine(h);
    Frames(3);
    EXPECT_EQ(host->ticks, 3);

    host->StartRoutine(host->Forever());
    host->gameObject().SetActive(false);
    // Reactivating does not bring the routine back, so ticks stays at 3.
    host->gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(host->ticks, 3) << "deactivation stops routines";

    host->StartRoutine(host->Forever());
    host->StartRoutine(host->Parent());
    EXPECT_EQ(engine->routines().Count(), 3u);  // forever, parent, child
    engine->Destroy(&host->gameObject());
    // Destruction takes effect at the end of the frame, so the routines are counted after it.
    Frame();
    EXPECT_EQ(engine->routines().Count(), 0u);
}

TEST_F(RoutineTest, NotStartedOnAnInactiveObject) {
    host->gameObject().SetActive(false);
    // A handle of 0 means that no routine was started.
    EXPECT_EQ(host->StartRoutine(host->Forever()), 0u);
    EXPECT_EQ(engine->routines().Count(), 0u);
}

TEST_F(RoutineTest, InvokeAfterCallsOnceUnlessTheOwnerIsGone) {
    int calls = 0;
    host->InvokeAfter(0.1f, [&] { ++calls; });
    // Five times the delay, so a call that repeated would be counted more than once.
    engine->RunSeconds(0.5);
    EXPECT_EQ(calls, 1);
    host->InvokeAfter(0.1f, [&] { ++calls; });
    // Destroys only the component, while the call is still pending; its object lives on.
    engine->Destroy(host);
    engine->RunSeconds(0.5);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace gx::test
