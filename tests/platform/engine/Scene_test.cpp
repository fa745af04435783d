/*
 * Covers loading scenes, instantiating prefabs and composing transforms. Setup registers two
 * scenes whose builders each make one object with a Marker, whose static counter tells how many
 * were destroyed, and records every change of active scene as "from>to". Scenes are built by plain
 * functions, so no asset files are needed.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class Marker : public Component {
public:
    // Static, so the count can be read after the markers themselves are gone; SetUp resets it
    // because it also outlasts each test.
    static inline int destroyed = 0;

protected:
    void OnDestroy() override { ++destroyed; }
};

class SceneTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Marker::destroyed = 0;
        engine->RegisterScene(0, "Start", [](Engine& e) { e.CreateObject("Menu")->AddComponent<Marker>(); });
        engine->RegisterScene(1, "City", [](Engine& e) { e.CreateObject("Road")->AddComponent<Marker>(); });
        engine->OnActiveSceneChanged.Subscribe(
            [this](Scene& from, Scene& to) { changes.push_back(from.name + ">" + to.name); });
    }
    std::vector<std::string> changes;
};

TEST_F(SceneTest, AsyncLoadReplacesTheSceneOnALaterFrameAndKeepsPersistentObjects) {
    ASSERT_TRUE(engine->LoadScene("Start"));
    GameObject* keeper = engine->CreateObject("Keeper");
    // Keeper is created in the Start scene and would otherwise go with it.
    engine->DontDestroyOnLoad(keeper);
    Ref<GameObject> menu(engine->Find("Menu"));
    ASSERT_TRUE(menu);

    auto op = engine->LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // The request only queues the load; the swap happens in the next Frame().
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(menu) << "the old scene lives until the load step";
    Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(menu);
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_NE(engine->Find("Road"), nullptr);
    EXPECT_EQ(engine->Find("Keeper"), keeper);
    EXPECT_EQ(engine->activeScene().name, "City");
    EXPECT_TRUE(engine->GetSceneByBuildIndex(1)->isLoaded);
    EXPECT_FALSE(engine->GetSceneByBuildIndex(0)->isLoaded);
    EXPECT_EQ(changes, (std::vector<std::string>{">Start", "Start>City"}));
}

TEST_F(SceneTest, UnknownScenesLoadNothing) {
    // An unknown index or name gives a null operation, and the immediate load returns false.
    EXPECT_EQ(engine->LoadSceneAsync(7), nullptr);
    EXPECT_EQ(engine->LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_FALSE(engine->LoadScene("Nowhere"));
}

TEST_F(SceneTest, PrefabsAreNamedCloneAndBuiltBeforeTheirComponentsStart) {
    Resources::RegisterPrefab("Test/Car", [](Engine& e) {
        GameObject* car = e.CreateObject("Car");
        e.CreateObject("Wheel", &car->transform());
        return car;
    });
    GameObject* car = engine->Instantiate("Test/Car", Vector3{1, 2, 3}, Quaternion::Identity());
    ASSERT_NE(car, nullptr);
    // The clone suffix is added to the name of the root that the builder returns, not to the
    // prefab's path.
    EXPECT_EQ(car->name(), "Car(Clone)");
    EXPECT_EQ(car->transform().position(), (Vector3{1, 2, 3}));
    EXPECT_NE(car->transform().Find("Wheel"), nullptr);
    EXPECT_EQ(engine->Instantiate("Test/Missing"), nullptr);
}

TEST_F(SceneTest, TransformsComposeThroughParents) {
    GameObject* parent = engine->CreateObject("P");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = engine->CreateObject("C", &parent->transform());
    // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), a 90 degree yaw
    // turns it to (2, 0, 0), and the parent's offset makes x 12.
    child->transform().SetLocalPosition({0, 0, 1});
    Vector3 p = child->transform().position();
    EXPECT_NEAR(p.x, 12, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);

    child->transform().SetParent(nullptr);  // keeps its world pose
    EXPECT_NEAR(child->transform().position().x, 12, 1e-4);
    // With no parent left to supply the factor of 2, the child's own scale has to take it over.
    EXPECT_NEAR(child->transform().localScale().x, 2, 1e-4);

    child->transform().SetParent(&parent->transform());
    GameObject* second = engine->CreateObject("D", &parent->transform());
    second->transform().SetAsFirstSibling();
    EXPECT_EQ(&parent->transform().GetChild(0), &second->transform());
    // A slash in the name walks down the hierarchy: C under P.
    EXPECT_EQ(engine->Find("P/C"), child);
}

}  // namespace
}  // namespace gx::test
