#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "game/driving/GX_PlayerManager.h"
#include "game/profile/GX_API.h"
#include "game/profile/GX_Keys.h"
#include "game/profile/GX_PlayerCars.h"
#include "game/vehicles/CarStatistics.h"
#include "game/vehicles/DealerAndGarageUIHandler.h"
#include "game/vehicles/DealerMenuManager.h"
#include "game/vehicles/GX_SetFOVFromAnim.h"
#include "game/vehicles/GX_ShowroomCamera.h"
#include "game/vehicles/GX_UIModificationColor.h"
#include "game/vehicles/GX_UIModificationUpgrade.h"
#include "game/vehicles/GX_UIModificationWheel.h"
#include "game/vehicles/GX_UIShowInfoOnMouseEnter.h"
#include "game/vehicles/GX_VehicleUpgrade_UpgradeManager.h"
#include "game/vehicles/GarageMenuManager.h"
#include "game/widgets/ButtonAudio.h"
#include "game/widgets/GX_UIInformer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "support/EngineFixture.h"

namespace gx::test {
namespace {

// The real "Dealer" scene, opened on one of its two menus.
class ShowroomTest : public EngineFixture {
protected:
    void Open(int menuIndex) {
        ASSERT_TRUE(content::RegisterGameContent(*engine));
        prefs().SetInt(keys::kMenuIndex, menuIndex);
        ASSERT_TRUE(engine->LoadScene("Dealer"));
        // The toast lives in the menu scene and survives into this one; here it is made by hand.
        GameObject* informer = engine->CreateObject("Informer");
        toast_ = engine->CreateObject("InfoText", &informer->transform())->AddComponent<Text>();
        informer->AddComponent<GX_UIInformer>()->infoText = toast_;
        Frames(4);
        handler = engine->FindObjectOfType<DealerAndGarageUIHandler>();
        ASSERT_NE(handler, nullptr);
    }
    PrefsStore& prefs() { return platform->prefs(); }
    GameObject* At(const std::string& path) { return engine->Find(path); }
    Text* Label(const std::string& path) {
        GameObject* o = At(path);
        return o ? o->GetComponent<Text>() : nullptr;
    }
    void Press(const std::string& path) {
        GameObject* o = At(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->GetComponent<Button>()->Press()) << path;
    }
    // The number of the sound effect played last, -1 for none.
    int LastSound() const {
        ButtonAudio* audio = ButtonAudio::Instance.get();
        if (!audio || !audio->source || !audio->source->clip) return -1;
        auto it = std::find(audio->audios.begin(), audio->audios.end(), audio->source->clip);
        return it == audio->audios.end() ? -1 : static_cast<int>(it - audio->audios.begin());
    }
    std::string Toast() const { return toast_ ? toast_->text : ""; }
    std::vector<std::string> ActiveCars() const {
        std::vector<std::string> names;
        for (const Ref<GameObject>& car : handler->instantiatedPlayerCars)
            if (car && car->activeSelf()) names.push_back(car->name());
        return names;
    }

    DealerAndGarageUIHandler* handler = nullptr;

private:
    Text* toast_ = nullptr;
};

// ------------------------------------------------------------------------------------------- dealer

class DealerTest : public ShowroomTest {
protected:
    void SetUp() override {
        ShowroomTest::SetUp();
        Open(keys::kMenuIndexDealer);
        dealer = engine->FindObjectOfType<DealerMenuManager>();
        ASSERT_NE(dealer, nullptr);
    }
    // Browses forward to the first car priced `price`.
    const SelectablePlayerCars& ShowCarPriced(int price) {
        const auto& cars = GX_PlayerCars::Instance()->playerCars;
        auto it = std::find_if(cars.begin(), cars.end(), [&](const auto& e) { return e.price == price; });
        EXPECT_NE(it, cars.end());
        while (dealer->selectedIndex() != it - cars.begin()) dealer->SelectNext();
        return *it;
    }
    DealerMenuManager* dealer = nullptr;
};

TEST_F(DealerTest, ShowsEveryCatalogueCarOneAtATimeAndBrowsingWrapsAtBothEnds) {
    const auto& cars = GX_PlayerCars::Instance()->playerCars;
    ASSERT_EQ(handler->instantiatedPlayerCars.size(), cars.size());
    EXPECT_TRUE(At("Canvas/DealerCanvas")->activeSelf());
    EXPECT_FALSE(At("Canvas/GarageCanvas")->activeSelf());
    const std::string first = keys::SpawnedName(cars.front().car.name),
                      last = keys::SpawnedName(cars.back().car.name);
    EXPECT_EQ(ActiveCars(), std::vector<std::string>{first});
    // The first car is free: owned as soon as it is shown, and offered for nothing.
    EXPECT_EQ(prefs().GetInt(keys::Owned(cars.front().car.name), 0), 1);
    EXPECT_FALSE(At("Canvas/DealerCanvas/BuyButton")->activeSelf());

    dealer->SelectPrevious();
    EXPECT_EQ(ActiveCars(), std::vector<std::string>{last});
    EXPECT_EQ(dealer->selectedIndex(), static_cast<int>(cars.size()) - 1);
    dealer->SelectNext();
    EXPECT_EQ(ActiveCars(), std::vector<std::string>{first});
    EXPECT_EQ(dealer->currentCar->gameObject().name(), first);
}

struct BuyCase {
    const char* name;
    int balanceAbovePrice;
    bool bought;
};
class DealerBuyTest : public DealerTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(DealerBuyTest, BuysWithEnoughCoinsAndRefusesOneCoinShort) {
    const BuyCase c = GetParam();
    const SelectablePlayerCars& car = ShowCarPriced(25000);
    prefs().SetInt(keys::kCurrency, 25000 + c.balanceAbovePrice);
    EXPECT_EQ(Label("Canvas/DealerCanvas/BuyButton/Text")->text, "25000");
    EXPECT_TRUE(At("Canvas/DealerCanvas/BuyButton")->activeSelf());
    const std::string selectedBefore = prefs().GetString(keys::kSelectedVehicle, "");

    Press("Canvas/DealerCanvas/BuyButton");

    EXPECT_EQ(prefs().HasKey(keys::Owned(car.car.name)), c.bought);
    EXPECT_EQ(GX_API::GetCurrency(), c.bought ? c.balanceAbovePrice : 25000 + c.balanceAbovePrice);
    EXPECT_EQ(prefs().GetInt(keys::kSpentCoin, 0), c.bought ? 25000 : 0);
    EXPECT_EQ(prefs().GetInt(keys::kBoughtCarNumber, 0), c.bought ? 1 : 0);
    EXPECT_EQ(prefs().GetString(keys::kSelectedVehicle, ""),
              c.bought ? keys::SpawnedName(car.car.name) : selectedBefore);
    EXPECT_EQ(At("Canvas/DealerCanvas/BuyButton")->activeSelf(), !c.bought);
    EXPECT_EQ(LastSound(), c.bought ? 19 : 24);
    EXPECT_EQ(Toast(), c.bought ? "" : "NOT ENOUGH COINS");
}

INSTANTIATE_TEST_SUITE_P(Balances, DealerBuyTest,
                         ::testing::Values(BuyCase{"ExactlyThePrice", 0, true},
                                           BuyCase{"OneCoinShort", -1, false}, BuyCase{"Plenty", 7000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dealer shows every car as it leaves the factory; the garage shows the player's choices.
TEST_F(ShowroomTest, DealerShowsStockPartsAndTheGarageTheChosenOnes) {
    prefs().SetString(keys::kSelectedVehicle, "PatrolSedan(Clone)");
    prefs().SetInt(keys::SelectedSpoiler("PatrolSedan(Clone)"), 1);
    prefs().SetInt(keys::SelectedSiren("PatrolSedan(Clone)"), 2);
    struct Case {
        int menu;
        bool spoiler, secondSiren;
    };
    for (Case c : {Case{keys::kMenuIndexDealer, false, false}, Case{keys::kMenuIndexGarage, true, true}}) {
        Open(c.menu);
        Frames(2);
        GameObject* car = At("PatrolSedan(Clone)");
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->transform().Find("Spoilers/Spoiler_2")->gameObject().activeSelf(), c.spoiler)
            << c.menu;
        EXPECT_EQ(car->transform().Find("Sirens/Siren_3")->gameObject().activeSelf(), c.secondSiren)
            << c.menu;
        EXPECT_EQ(car->transform().Find("Sirens/Siren_1")->gameObject().activeSelf(), !c.secondSiren)
            << c.menu;
    }
}

TEST_F(DealerTest, AnOwnedCarIsNotSoldAgainAndEachPurchaseCountsOnce) {
    prefs().SetInt(keys::kCurrency, 100000);
    const SelectablePlayerCars& first = ShowCarPriced(15000);
    dealer->BuyCar();
    dealer->BuyCar();  // owned now: no second charge
    EXPECT_EQ(GX_API::GetCurrency(), 85000);
    const SelectablePlayerCars& second = ShowCarPriced(25000);
    dealer->BuyCar();
    EXPECT_EQ(GX_API::GetCurrency(), 60000);
    EXPECT_EQ(prefs().GetInt(keys::kBoughtCarNumber, 0), 2);
    EXPECT_EQ(prefs().GetString(keys::kSelectedVehicle, ""), keys::SpawnedName(second.car.name));
    EXPECT_EQ(prefs().GetInt(keys::Owned(first.car.name), 0), 1);
}

TEST_F(DealerTest, CoinLabelFollowsTheWalletAndTheDiamondPriceIsOnlyShown) {
    GX_API::AddCurrency(500);
    EXPECT_EQ(Label("Canvas/TopBar/PlayerCurrency")->text, std::to_string(GX_API::GetCurrency()));
    const auto& cars = GX_PlayerCars::Instance()->playerCars;
    auto diamond = std::find_if(cars.begin(), cars.end(), [](const auto& e) { return e.diamond > 0; });
    ASSERT_NE(diamond, cars.end());
    ShowCarPriced(diamond->price);
    prefs().SetInt(keys::kCurrency, diamond->price);
    prefs().SetInt(keys::kDiamond, 0);
    EXPECT_TRUE(At("Canvas/DealerCanvas/DiamondPrice")->activeSelf());
    dealer->BuyCar();  // coins suffice; diamonds are never asked for
    EXPECT_EQ(GX_API::GetCurrency(), 0);
    EXPECT_EQ(GX_API::GetDiamond(), 0);
}

// ------------------------------------------------------------------------------------------- statistics

TEST(CarStatisticsTest, BarsRunFromATenthToFull) {
    struct Case {
        float ratio, bar;
    };
    for (Case c : {Case{2, 1}, Case{1, 1}, Case{0, 0.1f}, Case{-3, 0.1f}, Case{0.5f, 0.55f}})
        EXPECT_FLOAT_EQ(CarStatistics::Bar(c.ratio), c.bar) << c.ratio;
}

// The dealer's bars are the factory's, the garage's include what was bought.
TEST_F(ShowroomTest, DealerShowsFactoryBarsAndGarageTheBoughtLevels) {
    prefs().SetInt(keys::EngineLevel("PatrolSedan(Clone)"), 5);
    prefs().SetString(keys::kSelectedVehicle, "PatrolSedan(Clone)");
    Open(keys::kMenuIndexDealer);
    const float dealerSpeed = handler->speed->value();
    auto* car = handler->CarAt(0)->GetComponent<VehicleController>();
    auto* manager = handler->CarAt(0)->GetComponentInChildren<GX_VehicleUpgrade_UpgradeManager>();
    ASSERT_EQ(manager->engineLevel, 5);
    EXPECT_LT(dealerSpeed, CarStatistics::Of(*car).speed);  // the car itself carries the bought level

    Open(keys::kMenuIndexGarage);
    Frames(2);
    EXPECT_FLOAT_EQ(handler->speed->value(),
                    CarStatistics::Of(*handler->CarAt(0)->GetComponent<VehicleController>()).speed);
    EXPECT_GT(handler->speed->value(), dealerSpeed);
}

// ------------------------------------------------------------------------------------------- garage

class GarageTest : public ShowroomTest {
protected:
    void OpenGarage(const std::string& selected = "PatrolSedan(Clone)") {
        prefs().SetString(keys::kSelectedVehicle, selected);
        Open(keys::kMenuIndexGarage);
        garage = engine->FindObjectOfType<GarageMenuManager>();
        ASSERT_NE(garage, nullptr);
        Frame();
    }
    GarageMenuManager* garage = nullptr;
};

TEST_F(GarageTest, ShowsTheSelectedCarAloneOrTheFirstOwnedCarForAnUnknownName) {
    struct Case {
        const char* selected;
        const char* shown;
    };
    for (Case c : {Case{"InterceptorSUV(Clone)", "InterceptorSUV(Clone)"},
                   Case{"NoSuchCar(Clone)", "PatrolSedan(Clone)"}, Case{"", "PatrolSedan(Clone)"}}) {
        OpenGarage(c.selected);
        EXPECT_EQ(ActiveCars(), std::vector<std::string>{c.shown}) << c.selected;
        EXPECT_EQ(handler->instantiatedPlayerCars.size(), 1u);
        EXPECT_EQ(garage->Car()->name(), c.shown);
        EXPECT_TRUE(At("Canvas/GarageCanvas")->activeSelf());
        EXPECT_FALSE(At("Canvas/DealerCanvas")->activeSelf());
    }
}

TEST_F(GarageTest, PanelsOpenAloneExceptTheThreeTuningPanelsAndOnlyTheHomePanelHidesBack) {
    OpenGarage();
    const std::set<int> tuning = {3, 4, 5};
    for (int open = 0; open < static_cast<int>(garage->panels.size()); ++open) {
        garage->OpenPanel(open);
        for (int i = 0; i < static_cast<int>(garage->panels.size()); ++i) {
            const bool expected = tuning.count(open) ? tuning.count(i) > 0 : i == open;
            EXPECT_EQ(garage->panels[static_cast<size_t>(i)]->activeSelf(), expected) << open << " " << i;
        }
        EXPECT_EQ(garage->backButton->activeSelf(), open != 0) << open;
        EXPECT_EQ(handler->carInfoPanel->activeSelf(), open == 0) << open;
    }
}

// Every panel but the tuning ones saves the car's tuning: what the player set must survive a visit.
TEST_F(GarageTest, OpeningTheGarageKeepsTheStoredTuning) {
    prefs().SetFloat(keys::FrontSuspensionsDistance("PatrolSedan(Clone)"), 0.31f);
    prefs().SetFloat(keys::RearCamber("PatrolSedan(Clone)"), -4);
    OpenGarage();
    for (int panel : {GarageMenuManager::kPaintPanel, GarageMenuManager::kHomePanel})
        garage->OpenPanel(panel);
    EXPECT_FLOAT_EQ(prefs().GetFloat(keys::FrontSuspensionsDistance("PatrolSedan(Clone)"), 0), 0.31f);
    EXPECT_FLOAT_EQ(prefs().GetFloat(keys::RearCamber("PatrolSedan(Clone)"), 0), -4);
}

TEST_F(GarageTest, TheCameraFramesEachPanelsArea) {
    OpenGarage();
    GX_ShowroomCamera* camera = garage->camera.get();
    ASSERT_NE(camera, nullptr);
    GameObject* defaultTarget = camera->target.get();
    const float defaultDistance = camera->distance, defaultDrag = camera->dragSpeed;
    GameObject* car = garage->Car();
    struct Case {
        int panel;
        const char* target;  // below the car; null: the default target
        bool orbiting;
        float drag;      // -1: the default
        float distance;  // -1: the default
        float yaw, pitch;
    };
    const Case cases[] = {{1, "Bullbars/Bullbar_1", false, 0, 3, 525, 15},
                          {8, "Bullbars/Bullbar_1", false, 0, 3, 525, 15},
                          {7, "Sirens/Siren_1", false, 0, 4.5f, 505, 15},
                          {9, "Exhausts/Exhaust_1", false, 0, 3, 385, 5},
                          {10, "Spoilers/Spoiler_1", false, 0, 3, 395, 10},
                          {4, nullptr, false, -1, -1, 450, 10},
                          {11, nullptr, false, -1, -1, 450, 10}};
    for (const Case& c : cases) {
        garage->OpenPanel(c.panel);
        Transform* part = c.target ? car->transform().Find(c.target) : nullptr;
        ASSERT_TRUE(!c.target || part) << c.target;
        EXPECT_EQ(camera->target.get(), part ? &part->gameObject() : defaultTarget) << c.panel;
        EXPECT_EQ(camera->orbitingNow, c.orbiting) << c.panel;
        EXPECT_FLOAT_EQ(camera->dragSpeed, c.drag < 0 ? defaultDrag : c.drag) << c.panel;
        EXPECT_FLOAT_EQ(camera->distance, c.distance < 0 ? defaultDistance : c.distance) << c.panel;
        EXPECT_FLOAT_EQ(camera->orbitX, c.yaw) << c.panel;
        EXPECT_FLOAT_EQ(camera->orbitY, c.pitch) << c.panel;
    }
    // Wheels: the first wheel collider, from close by.
    garage->OpenPanel(GarageMenuManager::kWheelPanel);
    EXPECT_NE(camera->target.get(), defaultTarget);
    EXPECT_FLOAT_EQ(camera->distance, 3);
    // The home panel and the paint panel circle the whole car again, the angles left as they are.
    for (int panel : {0, 6, 12}) {
        garage->OpenPanel(panel);
        EXPECT_EQ(camera->target.get(), defaultTarget) << panel;
        EXPECT_TRUE(camera->orbitingNow) << panel;
        EXPECT_FLOAT_EQ(camera->dragSpeed, defaultDrag) << panel;
        EXPECT_FLOAT_EQ(camera->orbitX, 450) << panel;
    }
}

TEST_F(GarageTest, UpgradeButtonPricesTheNextLevelAndShowsItsMaximumLookAtLevelFive) {
    prefs().SetInt(keys::EngineLevel("PatrolSedan(Clone)"), 2);
    prefs().SetInt(keys::kCurrency, 5000);
    OpenGarage();
    auto* button =
        At("Canvas/GarageCanvas/Panels/EnginePanel/UpgradeButton")->GetComponent<GX_UIModificationUpgrade>();
    button->basePrice = 1000;
    garage->OpenPanel(GarageMenuManager::kEnginePanel);
    Frame();
    EXPECT_EQ(button->priceLabel->text, "1200");
    const float speedBefore = handler->speed->value();

    Press("Canvas/GarageCanvas/Panels/EnginePanel/UpgradeButton");
    Frame();
    EXPECT_EQ(GX_API::GetCurrency(), 3800);
    EXPECT_EQ(prefs().GetInt(keys::EngineLevel("PatrolSedan(Clone)"), 0), 3);
    EXPECT_EQ(button->priceLabel->text, "1300");
    EXPECT_EQ(button->levelLabel->text, "LEVEL 3/5");
    EXPECT_GT(handler->speed->value(), speedBefore);  // the garage's bars include what was bought
    EXPECT_EQ(LastSound(), 6);

    prefs().SetInt(keys::kCurrency, 100000);
    Press("Canvas/GarageCanvas/Panels/EnginePanel/UpgradeButton");
    Frame();
    Press("Canvas/GarageCanvas/Panels/EnginePanel/UpgradeButton");
    Frame();
    EXPECT_TRUE(button->fullyUpgraded);
    EXPECT_TRUE(button->maxMockButton->activeSelf());
    EXPECT_EQ(button->levelLabel->text, "LEVEL 5/5");
    EXPECT_FALSE(button->upgradeMockButton->activeSelf());
    const int coins = GX_API::GetCurrency();
    Press("Canvas/GarageCanvas/Panels/EnginePanel/UpgradeButton");
    Frame();
    EXPECT_EQ(GX_API::GetCurrency(), coins);
    EXPECT_EQ(prefs().GetInt(keys::EngineLevel("PatrolSedan(Clone)"), 0), 5);
}

TEST_F(GarageTest, HandlingLevelLeavesTheHandlingBarAndAShortBalanceBuysNothing) {
    prefs().SetInt(keys::kCurrency, 100000);
    OpenGarage();
    garage->OpenPanel(GarageMenuManager::kEnginePanel);
    Frame();
    const float handling = handler->handling->value();
    Press("Canvas/GarageCanvas/Panels/HandlingPanel/UpgradeButton");
    Frame();
    EXPECT_EQ(prefs().GetInt(keys::HandlingLevel("PatrolSedan(Clone)"), 0), 1);
    EXPECT_FLOAT_EQ(handler->handling->value(),
                    handling);  // it reads the traction helper, which levels leave

    prefs().SetInt(keys::kCurrency, 10);
    Press("Canvas/GarageCanvas/Panels/BrakePanel/UpgradeButton");
    Frame();
    EXPECT_EQ(GX_API::GetCurrency(), 10);
    EXPECT_EQ(prefs().GetInt(keys::BrakeLevel("PatrolSedan(Clone)"), 0), 0);
    EXPECT_EQ(LastSound(), 24);
    EXPECT_EQ(Toast(), "NOT ENOUGH COINS");
}

TEST_F(GarageTest, WheelButtonsShowUnlockedForOwnedWheelsAndSellTheOthersOnce) {
    prefs().SetInt(keys::kCurrency, 3000);
    OpenGarage();
    garage->OpenPanel(GarageMenuManager::kWheelPanel);
    Frame();
    const std::string free = "Canvas/GarageCanvas/Panels/WheelPanel/Wheel0",
                      priced = "Canvas/GarageCanvas/Panels/WheelPanel/Wheel1";
    auto* pricedButton = At(priced)->GetComponent<GX_UIModificationWheel>();
    ASSERT_GT(pricedButton->Price(), 0);
    ASSERT_LE(pricedButton->Price(), 3000);
    // A free wheel is owned without a purchase.
    EXPECT_EQ(Label(free + "/PriceTag/Price")->text, "UNLOCKED");
    EXPECT_EQ(prefs().GetInt(keys::OwnedWheel(0), 0), 1);
    EXPECT_EQ(Label(priced + "/PriceTag/Price")->text, std::to_string(pricedButton->Price()));
    EXPECT_TRUE(pricedButton->priceImage->enabled());

    Press(priced);
    Frame();
    EXPECT_EQ(GX_API::GetCurrency(), 3000 - pricedButton->Price());
    EXPECT_EQ(prefs().GetInt(keys::OwnedWheel(1), 0), 1);
    EXPECT_EQ(prefs().GetInt(keys::SelectedWheel("PatrolSedan(Clone)"), -1), 1);
    EXPECT_EQ(Label(priced + "/PriceTag/Price")->text, "UNLOCKED");
    EXPECT_FALSE(pricedButton->priceImage->enabled());
    EXPECT_EQ(LastSound(), 19);

    // Owned wheels change without a charge.
    const int coins = GX_API::GetCurrency();
    Press(free);
    EXPECT_EQ(prefs().GetInt(keys::SelectedWheel("PatrolSedan(Clone)"), -1), 0);
    Press(priced);
    EXPECT_EQ(prefs().GetInt(keys::SelectedWheel("PatrolSedan(Clone)"), -1), 1);
    EXPECT_EQ(GX_API::GetCurrency(), coins);
}

TEST_F(GarageTest, FreePaintSlotsAreOwnedOnTheirFirstFrameAndPricedOnesShowTheirPrice) {
    OpenGarage();
    auto* priced =
        At("Canvas/GarageCanvas/Panels/PaintPanel/Slots/PaintSlot5")->GetComponent<GX_UIModificationColor>();
    priced->colorPrice = 700;
    garage->OpenPanel(GarageMenuManager::kPaintPanel);
    Frame();
    auto* free =
        At("Canvas/GarageCanvas/Panels/PaintPanel/Slots/PaintSlot3")->GetComponent<GX_UIModificationColor>();
    EXPECT_EQ(free->colorIndex, static_cast<int>(pickedColor::Green));
    EXPECT_EQ(prefs().GetInt(keys::OwnedColor(3), 0), 1);
    EXPECT_EQ(free->priceLabel->text, "UNLOCKED");
    EXPECT_FALSE(free->priceImage->enabled());
    EXPECT_FALSE(prefs().HasKey(keys::OwnedColor(5)));
    EXPECT_EQ(priced->priceLabel->text, "700");
    EXPECT_TRUE(priced->priceImage->enabled());
    // A slot takes no coins: pressing the priced one changes nothing.
    const int coins = GX_API::GetCurrency();
    Press("Canvas/GarageCanvas/Panels/PaintPanel/Slots/PaintSlot5");
    Frame();
    EXPECT_EQ(GX_API::GetCurrency(), coins);
    EXPECT_FALSE(prefs().HasKey(keys::OwnedColor(5)));
}

TEST_F(GarageTest, TheMoreHintShowsUntilTheListIsScrolledToItsEnd) {
    OpenGarage();
    ScrollRect* list = garage->scrollbar.get();
    ASSERT_NE(list, nullptr);
    list->SetNormalizedPosition({0, 1});
    EXPECT_TRUE(garage->moreImage->activeSelf());
    list->SetNormalizedPosition({0, 0});
    EXPECT_FALSE(garage->moreImage->activeSelf());
}

// ------------------------------------------------------------------------------------------- widgets

class ShowroomWidgetsTest : public EngineFixture {};

TEST_F(ShowroomWidgetsTest, TooltipFollowsThePointerAndFlipsLeftAtTheRightEdge) {
    GameObject* canvas = engine->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    GameObject* element = engine->CreateObject("Element", &canvas->transform());
    element->AddComponent<RectTransform>();
    auto* tooltip = element->AddComponent<GX_UIShowInfoOnMouseEnter>();
    GameObject* info = engine->CreateObject("Info", &canvas->transform());
    info->AddComponent<RectTransform>()->sizeDelta = {200, 80};
    tooltip->info = info;
    Frame();
    EXPECT_FALSE(info->activeSelf());

    struct Case {
        float pointerX, expectedX;
    };
    // Headless canvases are measured in pixels: pointer y 600 from the top is 480 from the bottom.
    for (Case c : {Case{100, 235}, Case{1800, 1665}}) {
        platform->input().mousePosition = {c.pointerX, 600};
        tooltip->OnPointerEnter();
        Frame();
        EXPECT_TRUE(info->activeSelf());
        EXPECT_FLOAT_EQ(info->GetComponent<RectTransform>()->anchoredPosition.x, c.expectedX) << c.pointerX;
        EXPECT_FLOAT_EQ(info->GetComponent<RectTransform>()->anchoredPosition.y, 430);
    }
    tooltip->OnPointerExit();
    EXPECT_FALSE(info->activeSelf());
}

TEST_F(ShowroomWidgetsTest, FieldOfViewIsCopiedOnlyToACameraInsideTheRig) {
    GameObject* rig = engine->CreateObject("Rig");
    auto* animated = rig->AddComponent<Camera>();
    auto* follower = rig->AddComponent<GX_SetFOVFromAnim>();
    auto* inside = engine->CreateObject("Inside", &rig->transform())->AddComponent<Camera>();
    auto* outside = engine->CreateObject("Outside")->AddComponent<Camera>();
    animated->fieldOfView = 35;
    for (Camera* target : {inside, outside}) {
        target->fieldOfView = 60;
        follower->targetCamera = target;
        Frame();
    }
    EXPECT_FLOAT_EQ(inside->fieldOfView, 35);
    EXPECT_FLOAT_EQ(outside->fieldOfView, 60);
}

}  // namespace
}  // namespace gx::test
