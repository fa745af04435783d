#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

// Global rather than a member of the recorders, so that entries written during OnDestroy outlive
// the component that wrote them.
std::vector<std::string> gLog;

// Records every hook it receives as "label:Hook".
class Recorder : public Component {
public:
    // A lower order runs earlier; recorders with equal order follow the hierarchy.
    explicit Recorder(std::string label, int order = 0) : label_(std::move(label)), order_(order) {}
    int ExecutionOrder() const override { return order_; }
    std::function<void(Recorder&)> onFrame;  // runs inside OnFrame

protected:
    void OnCreate() override { Log("Create"); }
    void OnEnable() override { Log("Enable"); }
    void OnFirstFrame() override { Log("First"); }
    void OnFrame() override {
        Log("Frame");
        if (onFrame) onFrame(*this);
    }
    void OnAfterFrame() override { Log("After"); }
    void OnPhysicsStep() override { Log("Physics"); }
    void OnDisable() override { Log("Disable"); }
    void OnDestroy() override { Log("Destroy"); }

private:
    void Log(const char* hook) { gLog.push_back(label_ + ":" + hook); }
    std::string label_;
    int order_;
};

class LifecycleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        gLog.clear();
    }
    // Returns the log and empties it, so calling it without using the result discards the setup
    // hooks.
    std::vector<std::string> Take() {
        auto out = gLog;
        gLog.clear();
        return out;
    }
    using Log = std::vector<std::string>;
};

TEST_F(LifecycleTest, ComponentAddedToActiveObjectIsCreatedAndEnabledAtOnce) {
    GameObject* o = engine->CreateObject("A");
    o->AddComponent<Recorder>("a");
    EXPECT_EQ(Take(), (Log{"a:Create", "a:Enable"}));
    Frame();
    EXPECT_EQ(Take(), (Log{"a:First", "a:Frame", "a:After"}));
    Frame();  // the accumulator now holds more than one fixed step
    EXPECT_EQ(Take(), (Log{"a:Physics", "a:Frame", "a:After"}));
}

TEST_F(LifecycleTest, ConstructionScopeCreatesEverythingBeforeEnablingAnything) {
    {
        Engine::ConstructionScope scope(*engine);
        GameObject* a = engine->CreateObject("A");
        a->AddComponent<Recorder>("a");
        GameObject* b = engine->CreateObject("B", &a->transform());
        b->AddComponent<Recorder>("b");
        // Created last, but its order of -5 puts it first in both passes when the scope closes.
        engine->CreateObject("C")->AddComponent<Recorder>("early", -5);
        EXPECT_TRUE(Take().empty());
    }
    // Each pass covers all objects before the next begins, so an OnEnable can rely on every
    // component built in the scope having had its OnCreate.
    EXPECT_EQ(Take(), (Log{"early:Create", "a:Create", "b:Create", "early:Enable", "a:Enable", "b:Enable"}));
}

TEST_F(LifecycleTest, ExecutionOrderBeatsHierarchyOrderEveryFrame) {
    // Objects are made in the reverse of their execution order, so hierarchy order alone would
    // give the opposite log.
    engine->CreateObject("A")->AddComponent<Recorder>("late", 10);
    engine->CreateObject("B")->AddComponent<Recorder>("mid");
    engine->CreateObject("C")->AddComponent<Recorder>("early", -10);
    Take();
    Frame();
    EXPECT_EQ(Take(), (Log{"early:First", "mid:First", "late:First", "early:Frame", "mid:Frame", "late:Frame",
                           "early:After", "mid:After", "late:After"}));
}

TEST_F(LifecycleTest, ObjectCreatedMidFrameStartsOnTheNextFrame) {
    auto* spawner = engine->CreateObject("Spawner")->AddComponent<Recorder>("s");
    spawner->onFrame = [this](Recorder& self) {
        engine->CreateObject("Child")->AddComponent<Recorder>("c");
        // Clears the hook so that only one child is spawned. It comes last because the assignment
        // destroys the running lambda together with its captures.
        self.onFrame = nullptr;
    };
    Take();
    Frame();
    // The child is created and enabled inside the spawner's OnFrame, yet gets no OnAfterFrame in
    // that frame.
    EXPECT_EQ(Take(), (Log{"s:First", "s:Frame", "c:Create", "c:Enable", "s:After"}));
    Frame();
    // The physics step runs before the child's first frame hook, so only the spawner receives it.
    EXPECT_EQ(Take(), (Log{"s:Physics", "c:First", "s:Frame", "c:Frame", "s:After", "c:After"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabled) {
    GameObject* o = engine->CreateObject("A");
    Recorder* r;
    {
        Engine::ConstructionScope scope(*engine);
        r = o->AddComponent<Recorder>("a");
        // Disabled before the scope closes, so the enable pass passes over it while the create
        // pass does not.
        r->SetEnabled(false);
    }
    EXPECT_EQ(Take(), (Log{"a:Create"}));
    Frame();
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    EXPECT_EQ(Take(), (Log{"a:Enable"}));
    Frame();
    EXPECT_EQ(Take(), (Log{"a:First", "a:Frame", "a:After"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationAndDeactivationDisablesSubtree) {
    GameObject* parent = engine->CreateObject("P");
    parent->SetActive(false);
    GameObject* child = engine->CreateObject("C", &parent->transform());
    child->AddComponent<Recorder>("c");
    Frame();
    // Under an inactive parent even OnCreate is held back, unlike a disabled component on an
    // active object.
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Log{"c:Create", "c:Enable"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Log{"c:Disable"}));
    // The child's own flag stays set; only the state derived from its parents changes.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(LifecycleTest, DestroyMidFrameSkipsTheRestOfTheFrameAndFreesAtTheEnd) {
    auto* killer = engine->CreateObject("Killer")->AddComponent<Recorder>("k", -1);
    GameObject* victim = engine->CreateObject("Victim");
    engine->CreateObject("VictimChild", &victim->transform())->AddComponent<Recorder>("vc");
    victim->AddComponent<Recorder>("v");
    Frame();
    Take();
    // A Ref turns false once its object is freed, which a raw pointer could not show.
    Ref<GameObject> ref(victim);
    killer->onFrame = [&](Recorder& self) {
        engine->Destroy(victim);
        self.onFrame = nullptr;
    };
    Frame(0.001);  // no physics step this frame
    // The victims are skipped from the moment of Destroy, but their OnDisable and OnDestroy wait
    // until the frame's other hooks are done. The parent comes before the child although the
    // child's recorder was added first.
    EXPECT_EQ(Take(), (Log{"k:Frame", "k:After", "v:Disable", "vc:Disable", "v:Destroy", "vc:Destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine->Find("VictimChild"), nullptr);
}

TEST_F(LifecycleTest, DisabledMidFrameIsSkippedAtOnceAndResumesWhenEnabled) {
    auto* switcher = engine->CreateObject("Switch")->AddComponent<Recorder>("s", -1);
    auto* other = engine->CreateObject("Other")->AddComponent<Recorder>("o");
    Frame(0.001);
    Take();
    switcher->onFrame = [&](Recorder& self) {
        // Unlike Destroy, deactivation calls OnDisable at once, in the middle of the switcher's
        // OnFrame.
        other->gameObject().SetActive(false);
        self.onFrame = nullptr;
    };
    Frame(0.001);
    EXPECT_EQ(Take(), (Log{"s:Frame", "o:Disable", "s:After"}));
    other->gameObject().SetActive(true);
    EXPECT_EQ(Take(), (Log{"o:Enable"})) << "created once, so no second OnCreate";
    Frame(0.001);
    EXPECT_EQ(Take(), (Log{"s:Frame", "o:Frame", "s:After", "o:After"})) << "no second first frame";
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    GameObject* o = engine->CreateObject("A");
    Recorder* r = o->AddComponent<Recorder>("a");
    Ref<Recorder> ref(r);
    Take();
    engine->Destroy(r);
    EXPECT_TRUE(ref);  // freed at the end of the frame, not before
    Frame();
    EXPECT_EQ(Take(), (Log{"a:Disable", "a:Destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(engine->Find("A"), o);
}

TEST_F(LifecycleTest, PhysicsStepsComeFromAnAccumulatorWithACap) {
    engine->CreateObject("A")->AddComponent<Recorder>("a");
    Frame();
    Take();
    struct Case {
        double frame;
        float timeScale;
        // The counts fit a step of 0.02 s: 0.0167 + 0.1 gives 5 steps and leaves 0.0167; adding
        // 0.01 gives 1 and leaves 0.0067; adding 0.01 again gives none. The 1 s frame is held to 8
        // steps and its excess is dropped, since the next 0.05 s of scaled time gives only 2.
        int steps;
    };
    // The first frame left 1/60 s in the accumulator.
    for (Case c : {Case{0.1, 1.f, 5}, Case{0.01, 1.f, 1}, Case{0.01, 1.f, 0}, Case{1.0, 1.f, 8},
                   Case{0.1, 0.5f, 2}, Case{0.1, 0.f, 0}}) {
        // Time scale applies to physics too: at scale 0 no step runs, however long the frame.
        engine->time.timeScale = c.timeScale;
        Frame(c.frame);
        int steps = 0;
        for (auto& line : Take()) steps += line == "a:Physics";
        EXPECT_EQ(steps, c.steps) << "frame " << c.frame << " scale " << c.timeScale;
    }
}

TEST_F(LifecycleTest, FrameTimeIsClampedAndScaled) {
    engine->time.timeScale = 0.5f;
    Frame(10.0);
    EXPECT_FLOAT_EQ(engine->time.unscaledDeltaTime, engine->time.maximumDeltaTime);
    // The clamp comes before the scale. Scaling first would give 5 s, still above the limit, and
    // deltaTime would equal the full maximum.
    EXPECT_FLOAT_EQ(engine->time.deltaTime, engine->time.maximumDeltaTime * 0.5f);
    EXPECT_EQ(engine->time.frameCount, 1);
}

// Systems made on first use while the frame walks the systems (a first tween started by a network
// callback, say) join the walk on the next frame; the walk in progress is not disturbed.
struct CountingSystem : EngineSystem {
    explicit CountingSystem(Engine&) {}
    int Priority() const override { return -50; }
    void Update() override { ++updates; }
    int updates = 0;
};
struct SpawningSystem : EngineSystem {
    explicit SpawningSystem(Engine& e) : engine(e) {}
    int Priority() const override { return 0; }
    void Update() override {
        for (int i = 0; i < 8; ++i) engine.System<CountingSystem>();  // the list would grow under the walk
        ++updates;
    }
    Engine& engine;
    int updates = 0;
};

TEST_F(LifecycleTest, ASystemMadeDuringTheFrameJoinsOnTheNextFrame) {
    auto& spawner = engine->System<SpawningSystem>();
    Frame();
    EXPECT_EQ(spawner.updates, 1);
    // FindSystem only looks the system up; System would create it here and hide a failure to
    // create it during the frame.
    auto* counting = engine->FindSystem<CountingSystem>();
    ASSERT_NE(counting, nullptr);
    // Made during the first frame's walk, so it has not been updated yet.
    EXPECT_EQ(counting->updates, 0);
    Frame();
    EXPECT_EQ(counting->updates, 1);
    EXPECT_EQ(spawner.updates, 2);
}

// Only OnFrame of its own; the passes learn that its other per-frame hooks do nothing.
class FrameOnly : public Component {
public:
    explicit FrameOnly(std::string label) : label_(std::move(label)) {}

protected:
    void OnFirstFrame() override { gLog.push_back(label_ + ":First"); }
    void OnFrame() override { gLog.push_back(label_ + ":Frame"); }

private:
    std::string label_;
};

// Adds the hooks its base leaves alone.
class FrameAndPhysics : public FrameOnly {
public:
    using FrameOnly::FrameOnly;

protected:
    void OnPhysicsStep() override { gLog.push_back("derived:Physics"); }
    void OnAfterFrame() override { gLog.push_back("derived:After"); }
};

// Skipping the hooks a type leaves as the base no-op must never skip a hook some object does have:
// not one of a derived type, nor one that was disabled while the others were learned.
TEST_F(LifecycleTest, HooksLearnedIdleForOneTypeStillRunForOthersAndForLateStarters) {
    engine->CreateObject("A")->AddComponent<FrameOnly>("base");
    auto* waiting = engine->CreateObject("B")->AddComponent<Recorder>("waiting");
    waiting->SetEnabled(false);
    Frames(3);
    Take();
    engine->CreateObject("C")->AddComponent<FrameAndPhysics>("derived");
    waiting->SetEnabled(true);
    Take();
    Frame();
    Frame();  // with a physics step
    EXPECT_EQ(Take(),
              (Log{"waiting:First", "derived:First", "base:Frame", "waiting:Frame", "derived:Frame",
                   "waiting:After", "derived:After", "waiting:Physics", "derived:Physics", "base:Frame",
                   "waiting:Frame", "derived:Frame", "waiting:After", "derived:After"}));
}

}  // namespace
}  // namespace gx::test
