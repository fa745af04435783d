#include "game/flow/GX_MainMenuManager.h"

#include <string>
#include <vector>

#include "game/driving/GX_PlayerManager.h"
#include "game/driving/net/GX_NetLobbyManager.h"
#include "game/flow/PersistentCarrier.h"
#include "game/missions/MissionData.h"
#include "game/profile/GX_Keys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/net/RoomClient.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehiclePackage.h"
#include "platform/vehicle/WheelCollider.h"
#include "support/AssetDir.h"
#include "support/EngineFixture.h"
#include "support/ShopSounds.h"

namespace gx::test {
namespace {

constexpr int kNoSound = -1;

// Alpha is free, Bravo costs coins, Charlie has both prices. Alpha's front camber lies outside
// the slider's range, its rear camber inside.
void RegisterCars() {
    for (const char* name : {"Alpha", "Bravo", "Charlie"}) {
        Resources::RegisterPrefab(std::string("Player Cars/") + name, [=](Engine& e) {
            GameObject* o = e.CreateObject(name);
            auto* c = o->AddComponent<VehicleController>();
            auto wheel = [&](const char* n, float camber) {
                auto* w = e.CreateObject(n, &o->transform())->AddComponent<WheelCollider>();
                w->camber = camber;
                return w;
            };
            c->frontLeftWheelCollider = wheel("FL", 30);
            c->rearLeftWheelCollider = wheel("RL", 3);
            o->AddComponent<GX_PlayerManager>()->playerName =
                e.CreateObject("Player Name", &o->transform())->AddComponent<Text>();
            return o;
        });
    }
    for (int i = 0; i < 5; ++i)
        Resources::RegisterPrefab("Test/CarSelect/TC/" + std::to_string(i),
                                  [](Engine& e) { return e.CreateObject("Mission"); });
    Resources::RegisterPrefab("Test/CarSelect/Parking/0",
                              [](Engine& e) { return e.CreateObject("Mission"); });
}

class CarSelectTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterCars();
        assets.Write("Settings", R"({"type": "GX_Settings", "startCurrency": 4000, "startDiamonds": 10})");
        assets.Write("PlayerCars", R"({"type": "GX_PlayerCars", "playerCars": [
            {"car": "Alpha", "price": 0}, {"car": "Bravo", "price": 5000},
            {"car": "Charlie", "price": 3000, "diamond": 20}]})");
        assets.Write("Game Assets/MissionData", R"({"type": "MissionData",
            "TimeCheckpointMissionData": {"lastMissionIndex": 4, "missionStartTimes": [60, 60, 60, 60, 60],
                                          "missionRewards": [1, 1, 1, 1, 1]},
            "ParkingMissionData": {"lastMissionIndex": 1, "missionStartTimes": [60, 60], "missionRewards": [1, 1]},
            "ChaseMissionData": {"lastMissionIndex": -1},
            "TCMissions": ["Test/CarSelect/TC/0", "Test/CarSelect/TC/1", "Test/CarSelect/TC/2",
                           "Test/CarSelect/TC/3", "Test/CarSelect/TC/4"],
            "ParkingMissions": ["Test/CarSelect/Parking/0", "Test/CarSelect/Parking/NotBuiltYet"],
            "ChaseMissions": []})");
        for (int i = 0; i < 4; ++i) engine->RegisterScene(i, PersistentCarrier::SceneName(i), [](Engine&) {});
        prefs().SetString(keys::kNickname, "Dana");
    }

    PrefsStore& prefs() { return platform->prefs(); }

    GameObject* Object(GameObject* parent, const std::string& name) {
        return engine->CreateObject(name, &parent->transform());
    }
    template <class T>
    T* Child(GameObject* parent, const std::string& name) {
        return Object(parent, name)->AddComponent<T>();
    }
    // A mission button with its open and locked looks.
    Button* MissionButton(GameObject* parent, int i) {
        auto* b = Child<Button>(parent, "Mission" + std::to_string(i));
        Object(&b->gameObject(), "Open");
        Object(&b->gameObject(), "Locked");
        return b;
    }

    void Build() {
        Engine::ConstructionScope scope(*engine);
        engine->CreateObject("Carrier")->AddComponent<PersistentCarrier>();
        sounds = std::make_unique<ShopSounds>(*engine);
        GameObject* root = engine->CreateObject("CarSelect");
        menu = root->AddComponent<GX_MainMenuManager>();
        menu->spawnPoint = Object(root, "SpawnPoint");
        menu->carSelectMenu = Object(root, "Screen");
        GameObject* screen = menu->carSelectMenu.get();
        menu->gameTypeMenu = Object(screen, "GameType");
        menu->currencyText = Child<Text>(screen, "Coins");
        menu->buyCarButton = Child<Button>(screen, "Buy");
        Child<Text>(&menu->buyCarButton->gameObject(), "Text");
        menu->buyCarButtonDiamond = Child<Button>(screen, "BuyDiamond");
        Child<Text>(&menu->buyCarButtonDiamond->gameObject(), "Text");
        menu->selectCarButton = Child<Button>(screen, "Select");
        Child<Text>(&menu->selectCarButton->gameObject(), "Text");
        menu->modCarPanel = Object(screen, "Mod");
        menu->speed = Child<Slider>(screen, "Speed");
        for (Ref<Slider>* s : {&menu->frontCamber, &menu->rearCamber}) {
            *s = Child<Slider>(screen, "Camber");
            (*s)->minValue = -10;
            (*s)->maxValue = 10;
        }
        menu->SPWindow = Object(screen, "SPWindow");
        menu->SPModesPanel = Object(menu->SPWindow.get(), "Modes");
        menu->TCMissionsPanel = Object(menu->SPWindow.get(), "TC");
        menu->ParkingMissionsPanel = Object(menu->SPWindow.get(), "Parking");
        for (int i = 0; i < 5; ++i) menu->TCMissionButtons.emplace_back(MissionButton(screen, i));
        for (int i = 0; i < 2; ++i) menu->ParkingMissionButtons.emplace_back(MissionButton(screen, i));
        GameObject* lobbyObject = Object(root, "Lobby");
        lobbyObject->SetActive(false);
        lobby = lobbyObject->AddComponent<GX_NetLobbyManager>();
        menu->serverSettings = lobby;
        menu->dropdownRegionSelection = Child<Dropdown>(screen, "Region");
        menu->dropdownRegionSelectionInsideGarage = Child<Dropdown>(screen, "GarageRegion");
        for (Dropdown* d :
             {menu->dropdownRegionSelection.get(), menu->dropdownRegionSelectionInsideGarage.get()})
            d->AddOptions({std::begin(GX_MainMenuManager::kRegions), std::end(GX_MainMenuManager::kRegions)});
        menu->dropdownNationSelection = Child<Dropdown>(screen, "Nation");
        menu->dropdownNationSelection->AddOptions({"NONE", "UK", "GERMANY"});
    }
    void Open() {
        Build();
        Frame();
        PersistentCarrier::Instance->OnNotifySceneLoad.Subscribe([this](int i) { requested.push_back(i); });
        menu->OpenCarSelect();
        Frame();
    }
    void ShowCar(int index) {
        while (menu->ShownCarIndex() != index) menu->SelectNext();
    }
    bool Shown(const Ref<Button>& b) { return b->gameObject().activeSelf(); }
    std::string Label(const Ref<Button>& b) { return b->GetComponentInChildren<Text>(true)->text; }

    AssetDir assets;
    GX_MainMenuManager* menu = nullptr;
    GX_NetLobbyManager* lobby = nullptr;
    std::unique_ptr<ShopSounds> sounds;
    std::vector<int> requested;
};

TEST_F(CarSelectTest, EachEntryShowsTheButtonItsPriceAllows) {
    Open();
    ASSERT_EQ(menu->instantiatedPlayerCars.size(), 3u) << "every catalogue car, owned or not";
    struct Case {
        int car;
        bool select, coins, diamonds;
        const char* coinLabel;
        const char* diamondLabel;
    } cases[] = {
        {0, true, false, false, "", nullptr},  // free: owned on sight
        {1, false, true, false, "BUY FOR\n5000", nullptr},
        {2, false, false, true, nullptr, "BUY FOR\n20"},  // a diamond price hides the coin one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        ShowCar(c.car);
        EXPECT_EQ(Shown(menu->selectCarButton), c.select);
        EXPECT_EQ(menu->modCarPanel->activeSelf(), c.select);
        EXPECT_EQ(Shown(menu->buyCarButton), c.coins);
        EXPECT_EQ(Shown(menu->buyCarButtonDiamond), c.diamonds);
        if (c.coinLabel) {
            EXPECT_EQ(Label(menu->buyCarButton), c.coinLabel);
        }
        if (c.diamondLabel) {
            EXPECT_EQ(Label(menu->buyCarButtonDiamond), c.diamondLabel);
        }
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(menu->instantiatedPlayerCars[i]->activeSelf(), static_cast<int>(i) == c.car);
    }
    EXPECT_EQ(prefs().GetInt("AlphaOwned", 0), 1);
    ShowCar(0);
    menu->SelectPrevious();
    EXPECT_EQ(menu->ShownCarIndex(), 2) << "previous from the first wraps to the last";
    menu->SelectNext();
    EXPECT_EQ(menu->ShownCarIndex(), 0);
}

TEST_F(CarSelectTest, BuyingChargesOnceOrChangesNothing) {
    struct Case {
        const char* name;
        int car, coins, diamonds;
        bool withDiamonds, bought;
        int sound;
        const char* toast;
        int coinsAfter, diamondsAfter, boughtCount;
    } cases[] = {
        {"short of coins", 1, 4999, 10, false, false, 24, "NOT ENOUGH COINS", 4999, 10, 0},
        {"enough coins", 1, 6000, 10, false, true, 19, "", 1000, 10, 1},
        {"short of diamonds", 2, 9000, 19, true, false, kNoSound, "", 9000, 19, 0},
        {"enough diamonds", 2, 9000, 25, true, true, 19, "", 9000, 5, 0},  // diamond cars are not counted
        {"coins for a diamond car", 2, 9000, 0, false, false, kNoSound, "", 9000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        prefs().SetInt(keys::kCurrency, c.coins);
        prefs().SetInt(keys::kDiamond, c.diamonds);
        Open();
        ShowCar(c.car);
        sounds->Stop();
        if (c.withDiamonds)
            menu->BuyCarWithDiamond();
        else
            menu->BuyCar();
        std::string owned = c.car == 1 ? "BravoOwned" : "CharlieOwned";
        EXPECT_EQ(prefs().HasKey(owned), c.bought);
        EXPECT_EQ(sounds->Playing(), c.sound);
        EXPECT_EQ(sounds->Toast(), c.toast);
        EXPECT_EQ(prefs().GetInt(keys::kCurrency, -1), c.coinsAfter);
        EXPECT_EQ(prefs().GetInt(keys::kDiamond, -1), c.diamondsAfter);
        EXPECT_EQ(prefs().GetInt(keys::kSpentCoin, 0), c.coins - c.coinsAfter);
        EXPECT_EQ(prefs().GetInt(keys::kBoughtCarNumber, 0), c.boughtCount);
        EXPECT_EQ(Shown(menu->selectCarButton), c.bought);
        EXPECT_EQ(Shown(menu->buyCarButton) || Shown(menu->buyCarButtonDiamond), !c.bought);
        Frame();
        EXPECT_EQ(menu->currencyText->text, std::to_string(c.coinsAfter));
    }
}

TEST_F(CarSelectTest, SelectingStoresTheCarTheRestOfTheGameDrives) {
    prefs().SetInt("BravoOwned", 1);
    Open();
    ShowCar(2);
    menu->SelectCar();  // not owned: nothing
    EXPECT_FALSE(prefs().HasKey(keys::kSelectedVehicle));
    EXPECT_FALSE(prefs().HasKey(keys::kSelectedPlayerCarIndex));
    ShowCar(1);
    menu->SelectCar();
    EXPECT_EQ(prefs().GetString(keys::kSelectedVehicle, ""), "Bravo(Clone)");
    EXPECT_EQ(prefs().GetInt(keys::kSelectedPlayerCarIndex, -1), 1);
    EXPECT_EQ(Label(menu->selectCarButton), "SELECTED");
    EXPECT_EQ(engine->System<VehiclePackage>().ActivePlayerVehicle(),
              menu->instantiatedPlayerCars[1]->GetComponent<VehicleController>());

    // The next visit starts on the car the home menu last chose, whatever the stored index says.
    prefs().SetString(keys::kSelectedVehicle, "Alpha(Clone)");
    menu->CloseCarSelect();
    Frame();
    menu->OpenCarSelect();
    EXPECT_EQ(menu->ShownCarIndex(), 0);
}

TEST_F(CarSelectTest, TuningSlidersTakeTheDesignsValuesOrTheMiddle) {
    Open();
    EXPECT_EQ(menu->frontCamber->value(), 0) << "30 lies outside -10..10";
    EXPECT_EQ(menu->rearCamber->value(), 3);

    Slider slider;
    slider.minValue = 2;
    slider.maxValue = 6;
    struct Case {
        float value, shown;
    } cases[] = {{2, 2}, {6, 6}, {5.5f, 5.5f}, {1.9f, 4}, {6.1f, 4}, {-100, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(GX_MainMenuManager::InRangeOrMiddle(slider, c.value), c.shown) << c.value;
}

TEST_F(CarSelectTest, MissionButtonsOpenUpToTheNextMissionAndStartTheirScene) {
    prefs().SetInt(keys::kTimeCheckpointLastPassed, 1);
    Open();
    auto unlocked = [](const Ref<Button>& b) {
        Transform& t = b->transform();
        bool open = t.GetChild(0).gameObject().activeSelf();
        EXPECT_NE(open, t.GetChild(1).gameObject().activeSelf());
        EXPECT_EQ(open, b->interactable);
        return open;
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(unlocked(menu->TCMissionButtons[static_cast<size_t>(i)]), i <= 2) << i;
    EXPECT_TRUE(unlocked(menu->ParkingMissionButtons[0]));
    EXPECT_FALSE(unlocked(menu->ParkingMissionButtons[1]));

    menu->SelectSPmode(static_cast<int>(MissionData::GameMode::TimeCheckpoint));
    EXPECT_TRUE(menu->TCMissionsPanel->activeSelf());
    sounds->Stop();
    menu->TCMissionButtons[2]->Press();
    EXPECT_EQ(menu->missionData->selectedMissionIndex, 2);
    EXPECT_EQ(sounds->Playing(), 4);
    menu->SelectSPmode(static_cast<int>(MissionData::GameMode::Parking));
    menu->ParkingMissionButtons[0]->Press();
    EXPECT_EQ(requested, (std::vector<int>{2, 3}))
        << "checkpoints drive in the city, parking in the car park";
}

TEST_F(CarSelectTest, OnlyAKnownRegionMovesTheDropdowns) {
    struct Case {
        const char* fixed;
        int shown;
    } cases[] = {{"TR", 2}, {"KR", 5}, {"N/A", 4}, {"XX", 4}, {"", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixed);
        TearDown();
        SetUp();
        GX_MainMenuManager::regionChosen = false;
        Build();
        lobby->fixedRegion = c.fixed;
        menu->dropdownRegionSelection->SetValueWithoutNotify(4);
        menu->dropdownRegionSelectionInsideGarage->SetValueWithoutNotify(4);
        Frame();
        menu->OpenCarSelect();
        EXPECT_EQ(menu->dropdownRegionSelection->value(), c.shown);
        EXPECT_EQ(menu->dropdownRegionSelectionInsideGarage->value(), c.shown);
    }
    menu->OnChangedRegionDropdownValue(1);
    EXPECT_EQ(lobby->fixedRegion, "EU");
    EXPECT_EQ(menu->dropdownRegionSelectionInsideGarage->value(), 1);
    menu->OnChangedRegionDropdownValueFromGarage(3);
    EXPECT_EQ(lobby->fixedRegion, "SA");
    EXPECT_EQ(menu->dropdownRegionSelection->value(), 3);
    GX_MainMenuManager::regionChosen = false;
}

TEST_F(CarSelectTest, PlayingNeedsANickname) {
    struct Case {
        const char* nickname;
        bool valid;
    } cases[] = {{"", false}, {" Dana", false}, {"Dana", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nickname);
        TearDown();
        SetUp();
        prefs().SetString(keys::kNickname, c.nickname);
        Open();
        menu->SinglePlayerMode();
        Frames(3);
        EXPECT_EQ(sounds->Toast(), c.valid ? "" : GX_MainMenuManager::kNoNickname);
        EXPECT_EQ(menu->carSelectMenu->activeSelf(), c.valid) << "an invalid name goes to the name panel";
        EXPECT_EQ(menu->SPWindow->activeSelf() && menu->SPModesPanel->activeSelf(), c.valid);
        EXPECT_EQ(platform->room().OfflineMode(), c.valid);
        EXPECT_EQ(prefs().GetString(keys::kNickname, "?"), c.nickname);
    }
}

}  // namespace
}  // namespace gx::test
