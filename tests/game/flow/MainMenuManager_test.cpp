#include "game/flow/MainMenuManager.h"

#include <regex>
#include <string>
#include <vector>

#include "game/driving/GX_PlayerManager.h"
#include "game/driving/net/GX_NetLobbyManager.h"
#include "game/flow/PersistentCarrier.h"
#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "game/widgets/GX_UIInformer.h"
#include "game/widgets/UIInfoDisplayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/net/RoomClient.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"
#include "support/AssetDir.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

// Two catalogue cars with distinct statistics; Bravo costs coins, so it is owned only when a test
// says so.
void RegisterCars() {
    // The prefab factory runs after this lambda has returned, so it captures the statistics by
    // value; references would dangle.
    auto car = [](const char* name, float torque, float traction, float brakes) {
        Resources::RegisterPrefab(std::string("Player Cars/") + name, [=](Engine& e) {
            GameObject* o = e.CreateObject(name);
            auto* c = o->AddComponent<VehicleController>();
            c->maxEngineTorque = torque;
            c->tractionHelperStrength = traction;
            c->brakeTorque = brakes;
            auto* player = o->AddComponent<GX_PlayerManager>();
            // The nickname test reads this label on the car, so the manager needs a real Text to
            // write to.
            player->playerName = e.CreateObject("Player Name", &o->transform())->AddComponent<Text>();
            return o;
        });
    };
    // The two cars differ on all three bars, so a test can tell from the sliders alone whose
    // statistics are shown.
    car("Alpha", 1500, -0.1f, 2500);  // bars 1, 0.1, 0.55
    car("Bravo", 500, 0.6f, 0);       // bars 0.55, 1, 0.1
    // The time checkpoint and parking missions get prefabs. The chase path named in SetUp is
    // deliberately not among them, which makes chase the mode without content.
    for (const char* mission : {"Test/Menu/TC/0", "Test/Menu/TC/1", "Test/Menu/TC/2", "Test/Menu/Parking/0",
                                "Test/Menu/Parking/1", "Test/Menu/Parking/2"})
        Resources::RegisterPrefab(mission, [](Engine& e) { return e.CreateObject("Mission"); });
}

// The menu with every control its rules touch, in an empty scene with the loader and both toasts.
class MainMenuTest : public EngineFixture {
protected:
    // The base fixture goes first because the engine used below comes from it. Everything here
    // must be in place before Build, since the menu looks up its catalogue, settings and missions
    // by these names.
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterCars();
        assets.Write("Settings", R"({"type": "GX_Settings", "startCurrency": 10000,
            "developerPageUrl": "https://example.org/games"})");
        assets.Write("PlayerCars", R"({"type": "GX_PlayerCars", "playerCars": [
            {"car": "Alpha", "price": 0}, {"car": "Bravo", "price": 5000}]})");
        // The three modes share this block. A lastMissionIndex of 2 means missions 0 to 2,
        // matching the three start times and rewards, so a stored progress of 2 means the mode is
        // finished.
        auto mode = R"({"lastMissionIndex": 2, "missionStartTimes": [60, 70, 80],
                        "missionRewards": [100, 200, 300]})";
        assets.Write("Game Assets/MissionData", std::string(R"({"type": "MissionData",
            "TimeCheckpointMissionData": )") + mode +
                                                    R"(, "ParkingMissionData": )" + mode +
                                                    R"(, "ChaseMissionData": )" + mode + R"(,
            "TCMissions": ["Test/Menu/TC/0", "Test/Menu/TC/1", "Test/Menu/TC/2"],
            "ParkingMissions": ["Test/Menu/Parking/0", "Test/Menu/Parking/1", "Test/Menu/Parking/2"],
            "ChaseMissions": ["Test/Menu/NotBuiltYet/0"]})");
        // The scenes are empty: the tests check which index is requested, not what the scene
        // contains. The names come from the loader itself, so both sides agree on them.
        for (int i = 0; i < 4; ++i) engine->RegisterScene(i, PersistentCarrier::SceneName(i), [](Engine&) {});
    }

    PrefsStore& prefs() { return platform->prefs(); }

    // Builds the menu; its first frame runs with the next Frame().
    void Build() {
        // The scope lives until Build returns and so covers all the creation and wiring below.
        Engine::ConstructionScope scope(*engine);
        engine->CreateObject("Carrier")->AddComponent<PersistentCarrier>();
        GameObject* toast = engine->CreateObject("Toast");
        informer = toast->AddComponent<GX_UIInformer>();
        informer->infoText = Child<Text>(toast, "Text");
        GameObject* boxCanvas = engine->CreateObject("Box");
        displayer = boxCanvas->AddComponent<UIInfoDisplayer>();
        displayer->informer = Child<RectTransform>(boxCanvas, "Informer");
        displayer->text = Child<Text>(boxCanvas, "Text");

        GameObject* root = engine->CreateObject("Menu");
        menu = root->AddComponent<MainMenuManager>();
        menu->spawnPoint = Object(root, "SpawnPoint");
        // The order is a contract: the menu finds panels by index, so these entries must line up
        // with its panel constants. SinglePlayer lands at 4, which is used below, and the lobby
        // follows at 5.
        for (const char* name : {"Home", "Nickname", "Controls", "Cars", "SinglePlayer"})
            menu->menusAndPanels.emplace_back(Object(root, name));
        GameObject* lobbyObject = Object(root, "Lobby");
        // Switched off before the component is added, so the lobby manager is not attached to an
        // active object and its panel starts closed.
        lobbyObject->SetActive(false);
        lobby = lobbyObject->AddComponent<GX_NetLobbyManager>();
        lobby->connectPort = 1;  // nothing answers: the connection stays pending
        menu->menusAndPanels.emplace_back(lobbyObject);
        menu->staticElements = Object(root, "Static");
        menu->changeCarButtons = {Object(root, "Previous"), Object(root, "Next")};
        menu->playerName = Child<Text>(root, "Name");
        menu->playerCurrency = Child<Text>(root, "Coins");
        menu->speed = Child<Slider>(root, "Speed");
        menu->handling = Child<Slider>(root, "Handling");
        menu->brake = Child<Slider>(root, "Brake");
        menu->nicknameInput = Child<InputField>(root, "NicknameInput");
        // The window, mode list and mission panels are children of the single-player panel, so
        // closing that panel hides them while their own active flags stay as they were.
        GameObject* sp = menu->menusAndPanels[4].get();
        menu->spWindow = Object(sp, "Window");
        menu->spModesPanel = Object(sp, "Modes");
        menu->tcMissionsPanel = Object(sp, "TC");
        menu->parkingMissionsPanel = Object(sp, "Parking");
        for (int i = 0; i < MainMenuManager::kMissionModeCount; ++i) {
            menu->missionModeButtons[static_cast<size_t>(i)] = Child<Button>(sp, "Mode" + std::to_string(i));
            menu->missionModeLevelTMP[static_cast<size_t>(i)] = Child<Text>(sp, "Level" + std::to_string(i));
        }
    }
    // Builds and runs the menu's first frame, recording the scenes it asks for.
    void Start() {
        // The subscription follows the first frame, so requested holds just what is asked for
        // afterwards. It is not emptied here; tests that loop over cases clear it themselves.
        Build();
        Frame();
        PersistentCarrier::Instance->OnNotifySceneLoad.Subscribe([this](int i) { requested.push_back(i); });
    }

    GameObject* Object(GameObject* parent, const std::string& name) {
        return engine->CreateObject(name, &parent->transform());
    }
    template <class T>
    T* Child(GameObject* parent, const std::string& name) {
        return Object(parent, name)->AddComponent<T>();
    }
    // Reads the panel's own flag, not whether its parents are active too.
    bool Open(int panel) { return menu->menusAndPanels[static_cast<size_t>(panel)]->activeSelf(); }
    std::string Toast() { return informer->infoText->text; }
    // Gives null when no car is selected, so tests assert on it before using the name.
    GameObject* ShownCar() {
        return menu->currentCarController ? &menu->currentCarController->gameObject() : nullptr;
    }
    // The order is speed, handling, brake, the same as torque, traction and brakes in
    // RegisterCars.
    std::vector<float> Bars() {
        return {menu->speed->value(), menu->handling->value(), menu->brake->value()};
    }

    AssetDir assets;
    // These pointers are borrowed from the engine and refilled by Build. After a TearDown they are
    // stale until the next Start.
    MainMenuManager* menu = nullptr;
    GX_NetLobbyManager* lobby = nullptr;
    GX_UIInformer* informer = nullptr;
    UIInfoDisplayer* displayer = nullptr;
    std::vector<int> requested;
};

TEST_F(MainMenuTest, FirstLaunchNamesThePlayerAsksForANameAndSelectsTheFreeCar) {
    prefs().SetInt(keys::kMenuIndex, keys::kMenuIndexGarage);
    engine->time.timeScale = 0;  // left paused by a driving scene
    Start();

    std::string name = prefs().GetString(keys::kNickname, "");
    EXPECT_TRUE(std::regex_match(name, std::regex("Player_[0-9]{1,4}"))) << name;
    EXPECT_EQ(menu->playerName->text, name);
    EXPECT_FALSE(menu->playerName->richText);
    EXPECT_EQ(menu->nicknameInput->text(), name) << "keeping the offered name is one press";
    EXPECT_TRUE(Open(MainMenuManager::kNicknamePanel));
    EXPECT_FALSE(Open(MainMenuManager::kHomePanel));

    EXPECT_EQ(menu->playerCurrency->text, "10000");
    EXPECT_EQ(prefs().GetInt(keys::kMenuIndex, -1), keys::kMenuIndexElsewhere);
    EXPECT_EQ(engine->time.timeScale, 1);
    EXPECT_EQ(prefs().GetInt("AlphaOwned", 0), 1);
    EXPECT_FALSE(prefs().HasKey("BravoOwned"));

    ASSERT_EQ(menu->instantiatedPlayerCars.size(), 1u);
    EXPECT_EQ(prefs().GetString(keys::kSelectedVehicle, ""), "Alpha(Clone)");
    ASSERT_NE(ShownCar(), nullptr);
    EXPECT_EQ(ShownCar()->name(), "Alpha(Clone)");
    EXPECT_TRUE(ShownCar()->activeSelf());
    EXPECT_EQ(engine->System<VehiclePackage>().ActivePlayerVehicle(), menu->currentCarController.get());
    EXPECT_FALSE(menu->currentCarController->canControl);
    EXPECT_FALSE(menu->currentCarController->engineRunning);
    EXPECT_EQ(Bars(), (std::vector<float>{1, 0.1f, 0.55f}));

    for (int i = 0; i < MainMenuManager::kMissionModeCount; ++i) {
        EXPECT_EQ(menu->missionModeLevelTMP[static_cast<size_t>(i)]->text, "LEVEL 1");
        EXPECT_EQ(menu->missionModeLevelTMP[static_cast<size_t>(i)]->color, (Color{0, 0, 0, 1}));
        EXPECT_TRUE(menu->missionModeButtons[static_cast<size_t>(i)]->interactable);
    }
}

TEST_F(MainMenuTest, ReturningPlayerSeesTheHomePanelAndTheStoredCar) {
    struct Case {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"Bravo(Clone)", "Bravo(Clone)"},
        {"Ghost(Clone)", "Alpha(Clone)"},  // no such car owned: the first owned one, stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The test framework has already run SetUp, so each pass first undoes the earlier one and
        // then starts afresh. The last SetUp is left for the framework's own TearDown.
        TearDown();
        SetUp();
        prefs().SetString(keys::kNickname, "Dana");
        prefs().SetInt("BravoOwned", 1);
        prefs().SetString(keys::kSelectedVehicle, c.stored);
        Start();
        EXPECT_TRUE(Open(MainMenuManager::kHomePanel));
        EXPECT_TRUE(menu->staticElements->activeSelf());
        EXPECT_EQ(menu->playerName->text, "Dana");
        ASSERT_NE(ShownCar(), nullptr);
        EXPECT_EQ(ShownCar()->name(), c.shown);
        EXPECT_EQ(prefs().GetString(keys::kSelectedVehicle, ""), c.shown);
        // Both cars are owned and instantiated here, so the one not selected must be inactive or
        // the two would stand in the same place.
        int active = 0;
        for (const Ref<GameObject>& car : menu->instantiatedPlayerCars) active += car->activeSelf() ? 1 : 0;
        EXPECT_EQ(active, 1);
    }
}

TEST_F(MainMenuTest, ArrowsShowOnTheCarPanelOnlyWithMoreThanOneCar) {
    for (bool twoCars : {false, true}) {
        SCOPED_TRACE(twoCars);
        TearDown();
        SetUp();
        prefs().SetString(keys::kNickname, "Dana");
        if (twoCars) prefs().SetInt("BravoOwned", 1);
        Start();
        // Stops before the online panel, which has its own test through MultiPlayerMode. The inner
        // loop still includes it, to show that it stays closed.
        for (int panel = 0; panel <= MainMenuManager::kOnlinePanel - 1; ++panel) {
            menu->OpenPanel(panel);
            bool cars = panel == MainMenuManager::kCarsPanel;
            for (const Ref<GameObject>& arrow : menu->changeCarButtons)
                EXPECT_EQ(arrow->activeSelf(), cars && twoCars) << "panel " << panel;
            // The shared elements belong to the home and car panels alone, whether or not there is
            // a second car.
            EXPECT_EQ(menu->staticElements->activeSelf(), cars || panel == MainMenuManager::kHomePanel);
            for (int other = 0; other <= MainMenuManager::kOnlinePanel; ++other)
                EXPECT_EQ(Open(other), other == panel);
        }
    }
}

TEST_F(MainMenuTest, PreviousAndNextWrapShowTheCarAndStoreIt) {
    prefs().SetString(keys::kNickname, "Dana");
    prefs().SetInt("BravoOwned", 1);
    Start();
    menu->SelectPrevious();  // from the first to the last
    EXPECT_EQ(menu->selectedPlayerCarIndex, 1);
    EXPECT_EQ(ShownCar()->name(), "Bravo(Clone)");
    EXPECT_FALSE(menu->instantiatedPlayerCars[0]->activeSelf());
    EXPECT_EQ(prefs().GetString(keys::kSelectedVehicle, ""), "Bravo(Clone)");
    EXPECT_EQ(Bars(), (std::vector<float>{0.55f, 1, 0.1f}));
    menu->SelectNext();  // from the last to the first
    EXPECT_EQ(ShownCar()->name(), "Alpha(Clone)");
    EXPECT_EQ(prefs().GetString(keys::kSelectedVehicle, ""), "Alpha(Clone)");
    EXPECT_EQ(engine->System<VehiclePackage>().ActivePlayerVehicle(), menu->currentCarController.get());
}

TEST_F(MainMenuTest, ModeButtonsCaptionTheNextLevelAndCloseAfterTheLast) {
    prefs().SetString(keys::kNickname, "Dana");
    // Progress is the zero-based index of the last mission passed. A stored 0 makes mission 1 the
    // next, captioned LEVEL 2 because captions count from one; a missing key gives LEVEL 1.
    prefs().SetInt(keys::kTimeCheckpointLastPassed, 0);
    prefs().SetInt(keys::kParkingLastPassed, 2);  // the last mission
    Start();
    EXPECT_EQ(menu->missionModeLevelTMP[0]->text, "LEVEL 2");
    EXPECT_TRUE(menu->missionModeButtons[0]->interactable);
    EXPECT_EQ(menu->missionModeLevelTMP[1]->text, "ALL LEVELS COMPLETED");
    EXPECT_EQ(menu->missionModeLevelTMP[1]->color, (Color{1, 1, 1, 1}));
    EXPECT_FALSE(menu->missionModeButtons[1]->interactable);
    EXPECT_EQ(menu->missionModeLevelTMP[2]->text, "LEVEL 1");
    EXPECT_EQ(menu->missionData->ParkingMissionData.lastPassedMissionIndex, 2);

    // SelectSPmode counts one higher than the button arrays: button 1 is parking, which is mode 2
    // here. With its last mission passed, the selection becomes kNoMissionLeft and no scene loads.
    menu->SelectSPmode(2);
    EXPECT_EQ(menu->missionData->selectedMissionIndex, MissionData::kNoMissionLeft);
    EXPECT_TRUE(requested.empty()) << "nothing left to play";
}

TEST_F(MainMenuTest, EachModeStartsItsSceneWithTheFirstMissionNotPassed) {
    struct Case {
        int mode;
        int scene;
        // Mode 1 has mission 0 passed and so starts mission 1. Mode 2 has nothing stored and
        // starts at 0. Modes 0 and 1 share scene 2, so the selected game mode has to tell them
        // apart.
        int mission;
    } cases[] = {{0, 2, 0}, {1, 2, 1}, {2, 3, 0}};
    prefs().SetString(keys::kNickname, "Dana");
    prefs().SetInt(keys::kTimeCheckpointLastPassed, 0);
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The menu stays alive between cases, so the earlier request must go or the comparison
        // with a single scene would fail.
        requested.clear();
        menu->SelectSPmode(c.mode);
        EXPECT_EQ(menu->missionData->selectedGameMode, c.mode);
        EXPECT_EQ(menu->missionData->selectedMissionIndex, c.mission);
        EXPECT_EQ(requested, std::vector<int>{c.scene});
    }
}

TEST_F(MainMenuTest, AModeWithoutMissionContentSaysItIsComingSoon) {
    prefs().SetString(keys::kNickname, "Dana");
    Start();
    Frame();  // the toast takes its place before its first frame
    menu->SelectSPmode(3);
    EXPECT_EQ(Toast(), "CHASE MISSIONS ARE COMING SOON");
    EXPECT_TRUE(requested.empty());
    // The refusal comes before the selection is written, so the mode keeps its earlier value.
    EXPECT_EQ(menu->missionData->selectedGameMode, 0) << "the driving scenes are not told of it";
    menu->SelectMissionIndex(0);
    // Sets the selection by hand to get past the check in SelectSPmode, which shows that
    // StartSinglePlayer makes its own.
    menu->missionData->selectedGameMode = 3;
    menu->StartSinglePlayer();  // the same refusal when a mission is picked directly
    EXPECT_TRUE(requested.empty());
    menu->SelectSPmode(7);  // no such mode
    EXPECT_TRUE(requested.empty());
}

TEST_F(MainMenuTest, NicknameIsCheckedThenStoredAndAdvancesTheQuest) {
    prefs().SetString(keys::kNickname, "Dana");
    Start();
    Frame();
    struct Refusal {
        const char* typed;
        const char* toast;
    } refusals[] = {{"", "Name cannot be empty !"},
                    {" Kim", "First character of the name cannot be space !"}};
    for (const Refusal& r : refusals) {
        menu->OpenNicknamePanel();
        menu->nicknameInput->SetText(r.typed);
        menu->ApplyNickname();
        EXPECT_EQ(Toast(), r.toast);
        EXPECT_EQ(menu->nicknameInput->text(), "");
        EXPECT_EQ(prefs().GetString(keys::kNickname, ""), "Dana") << "a refused name keeps the old one";
        EXPECT_TRUE(Open(MainMenuManager::kNicknamePanel));
        EXPECT_FALSE(prefs().HasKey(keys::kChangeName));
    }
    menu->nicknameInput->SetText("<b>Kim</b>");
    menu->ApplyNickname();
    EXPECT_EQ(prefs().GetString(keys::kNickname, ""), "<b>Kim</b>");
    EXPECT_EQ(menu->playerName->displayedText(), "<b>Kim</b>");
    ASSERT_TRUE(menu->currentCar);
    EXPECT_EQ(menu->currentCar->playerName->displayedText(), "<b>Kim</b>")
        << "the car on show carries it too";
    EXPECT_TRUE(Open(MainMenuManager::kHomePanel));
    EXPECT_EQ(prefs().GetString(keys::kChangeName, ""), keys::kChangeNameReached);

    prefs().SetString(keys::kChangeName, keys::kQuestDone);  // the reward was claimed
    menu->nicknameInput->SetText("Lee");
    menu->ApplyNickname();
    EXPECT_EQ(prefs().GetString(keys::kChangeName, ""), keys::kQuestDone);
}

TEST_F(MainMenuTest, CoinLabelFollowsTheWalletWhileTheMenuIsEnabled) {
    prefs().SetString(keys::kNickname, "Dana");
    Start();
    GX_API::AddCurrency(250);
    EXPECT_EQ(menu->playerCurrency->text, "10250");
    // Spending 50 takes the wallet from 10250 to 10200, but the disabled menu keeps showing 10250.
    menu->SetEnabled(false);
    GX_API::ConsumeCurrency(50);
    EXPECT_EQ(menu->playerCurrency->text, "10250");
    menu->SetEnabled(true);
    // Adding 0 leaves the wallet at 10200 yet gives the enabled menu a currency call to react to.
    // The label is read only after it, so the test does not say whether enabling alone would
    // refresh it.
    GX_API::AddCurrency(0);
    EXPECT_EQ(menu->playerCurrency->text, "10200");
}

TEST_F(MainMenuTest, DealerAndGarageShareTheDealerSceneThroughMenuIndex) {
    struct Case {
        int index;
        int menuIndex;
        // Indices 1 and 2 load the same scene, so the stored menu index is all that tells it which
        // of the two to open. Index 3 goes to scene 3 and leaves 0 stored.
        int scene;
    } cases[] = {{1, 1, 1}, {2, 2, 1}, {3, 0, 3}};
    prefs().SetString(keys::kNickname, "Dana");
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        requested.clear();
        // Without this reset, the 2 stored by the second case would still be there when the third
        // expects 0.
        prefs().SetInt(keys::kMenuIndex, 0);
        menu->SetNextMenu(c.index);
        EXPECT_EQ(prefs().GetInt(keys::kMenuIndex, -1), c.menuIndex);
        EXPECT_EQ(requested, std::vector<int>{c.scene});
    }
}

TEST_F(MainMenuTest, GoingOnlineWhileDisconnectedSaysConnectingOnTheLobbyPanel) {
    prefs().SetString(keys::kNickname, "Dana");
    Start();
    // Starts from single player and offline, so that MultiPlayerMode has to undo both rather than
    // find them already right.
    menu->singlePlayerMode = true;
    ASSERT_TRUE(platform->room().SetOfflineMode(true));
    menu->MultiPlayerMode();
    EXPECT_TRUE(Open(MainMenuManager::kOnlinePanel));
    EXPECT_TRUE(lobby->isActiveAndEnabled());
    EXPECT_FALSE(menu->staticElements->activeSelf());
    EXPECT_FALSE(menu->singlePlayerMode);
    EXPECT_FALSE(platform->room().OfflineMode());
    EXPECT_FALSE(platform->room().IsConnected()) << "the panel opens before the connection exists";
    // The message and its box come from the displayer, which also resizes and moves the box; the
    // nickname is handed to the room client before any connection is made.
    EXPECT_EQ(displayer->text->text, "CONNECTING ...");
    EXPECT_EQ(displayer->informer->sizeDelta, (Vector2{650, 150}));
    EXPECT_EQ(displayer->informer->anchoredPosition, (Vector2{-150, 150}));
    EXPECT_EQ(platform->room().Nickname(), "Dana");
}

TEST_F(MainMenuTest, SinglePlayerGoesOfflineThenShowsTheModeList) {
    prefs().SetString(keys::kNickname, "Dana");
    Start();
    for (int visit = 0; visit < 2; ++visit) {  // the second time the client is offline already
        SCOPED_TRACE(visit);
        menu->OpenPanel(MainMenuManager::kHomePanel);
        // Leaves a mission list open from before, so the checks below prove that entering single
        // player returns to the mode list.
        menu->tcMissionsPanel->SetActive(true);
        menu->SinglePlayerMode();
        // The checks wait three frames, so the switch to offline and the opening of the panel need
        // not be finished when the call returns.
        Frames(3);
        EXPECT_TRUE(platform->room().OfflineMode());
        EXPECT_TRUE(menu->singlePlayerMode);
        EXPECT_TRUE(Open(MainMenuManager::kSinglePlayerPanel));
        EXPECT_TRUE(menu->spWindow->activeSelf());
        EXPECT_TRUE(menu->spModesPanel->activeSelf());
        EXPECT_FALSE(menu->tcMissionsPanel->activeSelf());
        EXPECT_FALSE(menu->parkingMissionsPanel->activeSelf());
    }
}

TEST_F(MainMenuTest, MoreGamesOpensTheGamesPageAndMarksTheQuestOnce) {
    prefs().SetString(keys::kNickname, "Dana");
    Start();
    // The recording opener is needed to see the addresses; the assertion ends the test if the
    // platform supplies a different kind.
    auto* urls = dynamic_cast<HeadlessUrlOpener*>(&platform->urls());
    ASSERT_NE(urls, nullptr);
    menu->MoreGames(0);
    // The argument makes no difference: 0 and 5 both open the developer page from the settings.
    // Every press opens it, but the quest moves to reached and never back from done.
    menu->MoreGames(5);
    EXPECT_EQ(urls->opened,
              (std::vector<std::string>{"https://example.org/games", "https://example.org/games"}));
    EXPECT_EQ(prefs().GetString(keys::kMoreGames, ""), keys::kMoreGamesReached);
    prefs().SetString(keys::kMoreGames, keys::kQuestDone);
    menu->MoreGames(0);
    EXPECT_EQ(prefs().GetString(keys::kMoreGames, ""), keys::kQuestDone);
}

TEST_F(MainMenuTest, TheLiveMenuStaysTheInstanceUntilItGoes) {
    prefs().SetString(keys::kNickname, "Dana");
    Start();
    MainMenuManager* first = menu;
    // This menu is created bare, without Build's wiring, just to compete for the instance. The
    // first must keep it while alive.
    auto* second = engine->CreateObject("Second Menu")->AddComponent<MainMenuManager>();
    EXPECT_EQ(MainMenuManager::instance.get(), first);
    engine->Destroy(&first->gameObject());
    Frame();
    // The instance becomes null once the first menu is gone; the second, though still alive, does
    // not take over.
    EXPECT_EQ(MainMenuManager::instance.get(), nullptr) << "never a menu that is gone";
    engine->Destroy(&second->gameObject());
}

}  // namespace
}  // namespace gx::test
