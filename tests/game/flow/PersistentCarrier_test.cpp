/*
 * Checks how the persistent scene loader turns one request into an announcement and a load.
 * NotifyAndLoadScene tells its subscribers the index at once, then either loads the scene over the
 * next frames or, for a networked request with networkLevelLoader set, hands the index over and
 * loads nothing itself. The fixture builds the loader in scene 0 and records each announced index
 * in requested.
 */
#include "game/flow/PersistentCarrier.h"

#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

class CarrierTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PersistentCarrier::networkLevelLoader = nullptr;
        auto withCarrier = [](Engine& e) { e.CreateObject("Carrier")->AddComponent<PersistentCarrier>(); };
        engine->RegisterScene(0, "Start", withCarrier);
        for (int i = 1; i < 4; ++i)
            engine->RegisterScene(i, PersistentCarrier::SceneName(i),
                                  [](Engine& e) { e.CreateObject("Stuff"); });
        engine->LoadScene("Start");
        // Instance is there to subscribe to once Start has built the carrier, so this has to
        // follow LoadScene.
        PersistentCarrier::Instance->OnNotifySceneLoad.Subscribe(
            [this](int index) { requested.push_back(index); });
    }
    void TearDown() override {
        // The hook is static and the networked test's lambda captures a local vector by reference,
        // so it must not outlast that test.
        PersistentCarrier::networkLevelLoader = nullptr;
        EngineFixture::TearDown();
    }
    std::vector<int> requested;
};

TEST_F(CarrierTest, LocalLoadAnnouncesThenLoadsOverLaterFrames) {
    PersistentCarrier::Instance->NotifyAndLoadScene(2, false);
    EXPECT_EQ(requested, std::vector<int>{2});
    EXPECT_EQ(engine->activeScene().name, "Start") << "returns at once";
    Frames(2);
    EXPECT_EQ(engine->activeScene().name, "City");
    EXPECT_TRUE(PersistentCarrier::Instance) << "survives the load";
}

TEST_F(CarrierTest, ReloadingStartKeepsOneLoaderWithItsListeners) {
    PersistentCarrier* first = PersistentCarrier::Instance;
    // Loading Start runs its builder again and makes a second carrier; the newcomer must give way,
    // or the first one's subscriber would be lost.
    first->NotifyAndLoadScene(0, false);
    Frames(3);
    EXPECT_EQ(PersistentCarrier::Instance.get(), first);
    EXPECT_EQ(engine->FindObjectsOfType<PersistentCarrier>().size(), 1u);
    EXPECT_EQ(first->OnNotifySceneLoad.ListenerCount(), 1);
}

TEST_F(CarrierTest, NetworkedLoadGoesToTheRoomServiceOnly) {
    std::vector<int> handed;
    PersistentCarrier::networkLevelLoader = [&](int index) { handed.push_back(index); };
    PersistentCarrier::Instance->NotifyAndLoadScene(2, true);
    Frames(3);
    EXPECT_EQ(requested, std::vector<int>{2}) << "the loading screen still opens";
    EXPECT_EQ(handed, std::vector<int>{2});
    EXPECT_EQ(engine->activeScene().name, "Start");
}

TEST_F(CarrierTest, OfflineNetworkedLoadIsThisClientsOwnLoad) {
    PersistentCarrier::Instance->NotifyAndLoadScene(3, true);
    Frames(2);
    EXPECT_EQ(engine->activeScene().name, "Parking");
}

TEST_F(CarrierTest, IndexOutsideTheFourScenesLoadsNothing) {
    PersistentCarrier::Instance->NotifyAndLoadScene(7, false);
    Frames(3);
    // An index with no scene is still announced; just the load is dropped.
    EXPECT_EQ(requested, std::vector<int>{7});
    EXPECT_EQ(engine->activeScene().name, "Start");
}

}  // namespace
}  // namespace gx::test
