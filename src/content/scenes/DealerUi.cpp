#include "content/scenes/DealerUi.h"

#include <string>
#include <vector>

#include "content/audio/SynthesizedClips.h"
#include "content/scenes/DealerShopItems.h"
#include "content/ui/ColorWheelUi.h"
#include "content/ui/UiKit.h"
#include "game/vehicles/DealerAndGarageUIHandler.h"
#include "game/vehicles/DealerMenuManager.h"
#include "game/vehicles/GX_SelectableWheels.h"
#include "game/vehicles/GX_UIModificationColor.h"
#include "game/vehicles/GX_UIModificationUpgrade.h"
#include "game/vehicles/GX_UIModificationWheel.h"
#include "game/vehicles/GX_UIShowInfoOnMouseEnter.h"
#include "game/vehicles/GX_UI_Bullbar.h"
#include "game/vehicles/GX_UI_Exhaust.h"
#include "game/vehicles/GX_UI_ExternalLights.h"
#include "game/vehicles/GX_UI_Neon.h"
#include "game/vehicles/GX_UI_SetDecal.h"
#include "game/vehicles/GX_UI_Siren.h"
#include "game/vehicles/GX_UI_Spoiler.h"
#include "game/vehicles/GarageMenuManager.h"
#include "game/vehicles/ShopFeedback.h"
#include "game/vehicles/UpgradePurchase.h"
#include "game/widgets/GX_UIMobileDrag.h"
#include "game/widgets/NumberedAction.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace gx::content {
namespace {

using namespace theme;
using Garage = GarageMenuManager;

Text* Label(Engine& engine, const std::string& name, Transform* parent, Place place, const std::string& text,
            int size, Color color = Color::White(), TextAnchor alignment = TextAnchor::MiddleCenter) {
    Text* label = MakeLabel(engine, name, parent, place, text, size, color);
    label->alignment = alignment;
    return label;
}

void OpensPanel(Button* button, GarageMenuManager* garage, int panel) {
    NumberedAction<GarageMenuManager>::Bind(*button, garage, &GarageMenuManager::OpenPanel, panel);
}

// The coins and the way home, over both screens.
void BuildTopBar(Engine& engine, Transform* root, DealerAndGarageUIHandler* handler) {
    GameObject* bar = MakePanel(engine, "TopBar", root, {{0.5f, 1}, {0, 0}, {1920, 120}}, kBar);
    Transform* t = &bar->transform();
    Button* home = MakeButton(engine, "HomeButton", t, {{0, 0.5f}, {40, 0}, {240, 84}}, "HOME", kDanger);
    home->onClick.Subscribe(handler, &DealerAndGarageUIHandler::ReturnHome);
    MakePanel(engine, "CoinBadge", t, {{1, 0.5f}, {-60, 0}, {56, 56}}, kGold);
    Label(engine, "CoinCaption", t, {{1, 0.5f}, {-136, 30}, {400, 36}}, "COINS", kFontSmall, kTextDim,
          TextAnchor::MiddleRight);
    handler->playerCurrency = Label(engine, "PlayerCurrency", t, {{1, 0.5f}, {-136, -14}, {400, 60}}, "",
                                    kFontHeading, kGold, TextAnchor::MiddleRight);
}

Slider* StatisticBar(Engine& engine, const std::string& name, const std::string& caption, Transform* panel,
                     float y) {
    Label(engine, name + "Caption", panel, {{0.5f, 0.5f}, {-150, y}, {200, 50}}, caption, kFontBody, kTextDim,
          TextAnchor::MiddleLeft);
    GameObject* o = MakePanel(engine, name, panel, {{0.5f, 0.5f}, {100, y}, {280, 36}}, kClear);
    auto* slider = o->AddComponent<Slider>();
    slider->interactable = false;  // a read-out of the car on show
    return slider;
}

void BuildStatistics(Engine& engine, Transform* root, DealerAndGarageUIHandler* handler) {
    GameObject* panel = MakePanel(engine, "CarInfoPanel", root, {{1, 0}, {-50, 50}, {520, 260}}, kPanel);
    Transform* p = &panel->transform();
    handler->carInfoPanel = panel;
    handler->speed = StatisticBar(engine, "SpeedSlider", "SPEED", p, 70);
    handler->handling = StatisticBar(engine, "HandlingSlider", "HANDLING", p, 0);
    handler->brake = StatisticBar(engine, "BrakeSlider", "BRAKES", p, -70);
}

// ---------------------------------------------------------------- dealer

GameObject* BuildDealerScreen(Engine& engine, Transform* root) {
    GameObject* screen = engine.CreateObject("DealerCanvas", root);
    screen->SetActive(false);
    Transform* s = &screen->transform();
    auto* dealer = screen->AddComponent<DealerMenuManager>();
    Label(engine, "Title", s, {{0.5f, 1}, {0, -15}, {900, 90}}, "DEALER", kFontDisplay);
    dealer->carName = Label(engine, "CarName", s, {{0.5f, 1}, {0, -150}, {900, 70}}, "", kFontHeading, kGold);
    dealer->diamondPrice =
        Label(engine, "DiamondPrice", s, {{0.5f, 0}, {0, 240}, {700, 50}}, "", kFontBody, kDiamond);
    GameObject* owned = MakePanel(engine, "OwnedMark", s, {{0.5f, 0}, {0, 120}, {420, 100}}, kConfirm);
    Label(engine, "Text", &owned->transform(), Place::Fill(), "OWNED", kFontHeading);
    dealer->ownedMark = owned;
    Button* buy = MakeButton(engine, "BuyButton", s, {{0.5f, 0}, {0, 120}, {420, 100}}, "", kConfirm);
    buy->GetComponentInChildren<Text>(true)->fontSize = kFontHeading;
    buy->onClick.Subscribe(dealer, &DealerMenuManager::BuyCar);
    dealer->buyButton = buy;
    Button* previous =
        MakeButton(engine, "PreviousButton", s, {{0, 0.5f}, {60, 0}, {130, 130}}, "<", kPrimary);
    Button* next = MakeButton(engine, "NextButton", s, {{1, 0.5f}, {-60, 0}, {130, 130}}, ">", kPrimary);
    for (Button* b : {previous, next}) b->GetComponentInChildren<Text>(true)->fontSize = kFontHero;
    previous->onClick.Subscribe(dealer, &DealerMenuManager::SelectPrevious);
    next->onClick.Subscribe(dealer, &DealerMenuManager::SelectNext);
    return screen;
}

// ---------------------------------------------------------------- garage

GameObject* PanelWindow(Engine& engine, const std::string& name, Transform* panels, const std::string& title,
                        Place place = {{0, 0.5f}, {50, -40}, {620, 820}}) {
    GameObject* panel = MakePanel(engine, name, panels, place, kPanel);
    Label(engine, "Title", &panel->transform(), {{0.5f, 1}, {0, -50}, {580, 80}}, title, kFontHeading);
    return panel;
}

// The garage's menu: a scroll list of its shops, with the hint that it goes on below.
GameObject* BuildHomePanel(Engine& engine, Transform* panels, GarageMenuManager* garage) {
    GameObject* panel = PanelWindow(engine, "HomePanel", panels, "GARAGE");
    Transform* p = &panel->transform();
    auto [scroll, content] = MakeScrollList(engine, "List", p, {{0.5f, 0.5f}, {0, -40}, {560, 620}}, kClear);
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->spacing = 12;
    // Inside the clipped view, so the buttons' rounded ends and shadows show.
    column->paddingLeft = column->paddingRight = column->paddingTop = column->paddingBottom = 8;
    struct Shop {
        const char* name;
        const char* caption;
        int panel;
    };
    const std::vector<Shop> shops = {{"UpgradesButton", "UPGRADES", Garage::kEnginePanel},
                                     {"WheelsButton", "WHEELS", Garage::kWheelPanel},
                                     {"PaintButton", "PAINT", Garage::kPaintPanel},
                                     {"SpoilersButton", "SPOILERS", Garage::kSpoilerPanel},
                                     {"NeonButton", "NEON", Garage::kNeonPanel},
                                     {"ExhaustsButton", "EXHAUSTS", Garage::kExhaustPanel},
                                     {"DecalsButton", "DECALS", Garage::kDecalPanel},
                                     {"SirensButton", "SIRENS", Garage::kSirenPanel},
                                     {"LightsButton", "LIGHTS", Garage::kExternalLightsPanel},
                                     {"BullbarsButton", "BULL BARS", Garage::kBullbarPanel}};
    for (const Shop& shop : shops)
        OpensPanel(MakeButton(engine, shop.name, &content->transform(), {{0.5f, 1}, {}, {540, 84}},
                              shop.caption, kPrimary),
                   garage, shop.panel);
    garage->scrollbar = scroll;
    scroll->onValueChanged.Subscribe(garage, &GarageMenuManager::OnListScrolled);
    GameObject* more = MakePanel(engine, "MoreImage", p, {{0.5f, 0}, {0, 30}, {300, 44}}, kTag);
    Label(engine, "Text", &more->transform(), Place::Fill(), "MORE BELOW", kFontSmall, kTextDim);
    garage->moreImage = more;
    return panel;
}

// One performance area: its upgrade button with the buy look (the price) and the maximum look, and a
// tooltip saying what the level changes.
GameObject* BuildUpgradePanel(Engine& engine, Transform* panels, Transform* root, const std::string& name,
                              const std::string& title, UpgradeClass area, float y,
                              const std::string& about) {
    GameObject* panel = MakePanel(engine, name, panels, {{0, 0.5f}, {50, y}, {620, 250}}, kPanel);
    Transform* p = &panel->transform();
    Label(engine, "Title", p, {{0.5f, 1}, {-120, -40}, {300, 60}}, title, kFontLead);
    Text* level = Label(engine, "Level", p, {{0.5f, 1}, {150, -40}, {240, 60}}, "", kFontCaption, kTextDim);
    Button* button = MakeButton(engine, "UpgradeButton", p, {{0.5f, 0}, {0, 30}, {520, 120}}, "", kClear);
    auto* upgrade = button->gameObject().AddComponent<GX_UIModificationUpgrade>();
    upgrade->upgradeClass = area;
    upgrade->basePrice = UpgradePurchase::BasePrices().For(area);
    upgrade->levelLabel = level;
    Transform* b = &button->transform();
    GameObject* buyLook = MakePanel(engine, "BuyLook", b, Place::Fill(), kConfirm);
    Label(engine, "Caption", &buyLook->transform(), {{0, 0.5f}, {30, 0}, {200, 80}}, "BUY", kFontLead,
          Color::White(), TextAnchor::MiddleLeft);
    upgrade->priceLabel = Label(engine, "Price", &buyLook->transform(), {{1, 0.5f}, {-30, 0}, {280, 80}}, "",
                                kFontHeading, kGold, TextAnchor::MiddleRight);
    upgrade->upgradeMockButton = buyLook;
    GameObject* maxLook = MakePanel(engine, "MaxLook", b, Place::Fill(), kLocked);
    Label(engine, "Caption", &maxLook->transform(), Place::Fill(), "MAX", kFontHeading, kGold);
    maxLook->SetActive(false);
    upgrade->maxMockButton = maxLook;

    GameObject* info = MakePanel(engine, name + "Info", root, {{0, 0}, {}, {420, 110}}, kTag);
    Label(engine, "Text", &info->transform(), Place::Fill(), about, kFontSmall);
    info->SetActive(false);
    button->gameObject().AddComponent<GX_UIShowInfoOnMouseEnter>()->info = info;
    return panel;
}

// The preset paint slots above the colour wheel that paints any other colour.
GameObject* BuildPaintPanel(Engine& engine, Transform* panels, GarageMenuManager* garage) {
    GameObject* panel = PanelWindow(engine, "PaintPanel", panels, "PAINT");
    Transform* p = &panel->transform();
    GameObject* slots = engine.CreateObject("Slots", p);
    auto* slotsRect = slots->AddComponent<RectTransform>();
    slotsRect->sizeDelta = {560, 260};
    slotsRect->anchoredPosition = {0, 170};
    for (int i = 0; i < 9; ++i) {
        const auto preset = static_cast<pickedColor>(i);
        const float x = -180.f + 180.f * static_cast<float>(i % 3),
                    y = 80.f - 82.f * static_cast<float>(i / 3);
        Button* swatch =
            MakeButton(engine, "PaintSlot" + std::to_string(i), &slots->transform(),
                       {{0.5f, 0.5f}, {x, y}, {150, 54}}, "", GX_UIModificationColor::ColorOf(preset));
        GameObject* tag =
            MakePanel(engine, "PriceTag", &swatch->transform(), {{0.5f, 0}, {0, -22}, {150, 24}}, kTag);
        Text* label = Label(engine, "Price", &tag->transform(), Place::Fill(), "", kFontTiny);
        auto* slot = swatch->gameObject().AddComponent<GX_UIModificationColor>();
        slot->_pickedColor = preset;
        slot->colorIndex = i;
        slot->priceLabel = label;
        slot->priceImage = tag->GetComponent<Image>();
    }
    GameObject* picker = engine.CreateObject("Picker", p);
    auto* pickerRect = picker->AddComponent<RectTransform>();
    pickerRect->sizeDelta = {560, 560};
    pickerRect->anchoredPosition = {0, -170};
    picker->transform().SetLocalScale({0.8f, 0.8f, 1});
    BuildColorWheel(engine, picker->transform(),
                    [garage = Ref<GarageMenuManager>(garage)] { return garage ? garage->Car() : nullptr; });
    return panel;
}

// A button per wheel set of the asset, each with its price tag.
GameObject* BuildWheelPanel(Engine& engine, Transform* panels) {
    GameObject* panel = PanelWindow(engine, "WheelPanel", panels, "WHEELS");
    auto wheels = GX_SelectableWheels::Instance();
    const int count = wheels ? static_cast<int>(wheels->wheels.size()) : 0;
    for (int i = 0; i < count; ++i) {
        const float x = i % 2 == 0 ? -140.f : 140.f, y = 230.f - 150.f * static_cast<float>(i / 2);
        Button* button = MakeButton(engine, "Wheel" + std::to_string(i), &panel->transform(),
                                    {{0.5f, 0.5f}, {x, y}, {260, 130}}, "", kPrimary);
        GameObject* tag =
            MakePanel(engine, "PriceTag", &button->transform(), {{0.5f, 0}, {0, 8}, {230, 40}}, kTag);
        Text* price = Label(engine, "Price", &tag->transform(), Place::Fill(), "", kFontSmall, kGold);
        Label(engine, "Name", &button->transform(), {{0.5f, 1}, {0, -12}, {240, 60}},
              "RIMS " + std::to_string(i + 1), kFontBody);
        auto* wheel = button->gameObject().AddComponent<GX_UIModificationWheel>();
        wheel->wheelIndex = i;
        wheel->button = button;
        wheel->priceLabel = price;
        wheel->priceImage = tag->GetComponent<Image>();
    }
    return panel;
}

// One row of a part shop: the part's own button (select, or buy when not owned) with its name, and the
// price button shown until it is bought. `wholeRow`: the price button covers the row, for shops whose
// row only works on owned parts.
template <class Shop>
Shop* PartRow(Engine& engine, Transform* list, int index, const std::string& name, int price, float y,
              bool wholeRow = false) {
    Button* row = MakeButton(engine, "Part" + std::to_string(index + 1), list,
                             {{0.5f, 0.5f}, {0, y}, {540, 76}}, name, kPrimary);
    auto* caption = row->GetComponentInChildren<Text>(true);
    caption->GetComponent<RectTransform>()->anchoredPosition = {wholeRow ? 0.f : -90.f, 0};
    caption->fontSize = kFontCaption;
    const Place pricePlace = wholeRow ? Place::Fill() : Place{{1, 0.5f}, {-10, 0}, {170, 60}};
    Button* buy = MakeButton(engine, "BuyButton", &row->transform(), pricePlace, "", kConfirm);
    Text* priceText = buy->GetComponentInChildren<Text>(true);
    priceText->color = kGold;
    auto* shop = row->gameObject().AddComponent<Shop>();
    shop->index = index;
    shop->price = price;
    shop->buyButton = &buy->gameObject();
    shop->priceText = priceText;
    return shop;
}

// A part shop: a free row for no part (`noneName`, when the kind has one), then a row per item.
template <class Shop>
GameObject* PartPanel(Engine& engine, Transform* panels, const std::string& name, const std::string& title,
                      const std::vector<GarageShopItems::Item>& items, const char* noneName) {
    GameObject* panel = PanelWindow(engine, name, panels, title);
    GameObject* parts = engine.CreateObject("Parts", &panel->transform());
    parts->AddComponent<RectTransform>()->sizeDelta = {560, 700};
    float y = 240;
    std::vector<Shop*> rows;
    if (noneName) {
        rows.push_back(PartRow<Shop>(engine, &parts->transform(), -1, noneName, 0, y));
        y -= 86;
    }
    for (size_t i = 0; i < items.size(); ++i, y -= 86)
        rows.push_back(
            PartRow<Shop>(engine, &parts->transform(), items[i].index, items[i].name, items[i].price, y));
    for (Shop* shop : rows) {
        auto* part = static_cast<GX_UI_PartButton*>(shop);
        shop->template GetComponent<Button>()->onClick.Subscribe(part, &GX_UI_PartButton::Select);
        shop->buyButton->template GetComponent<Button>()->onClick.Subscribe(part, &GX_UI_PartButton::Buy);
    }
    return panel;
}

// Decal pictures for the car's edited surface: a picture is put on once owned, for every car.
GameObject* DecalPanel(Engine& engine, Transform* panels, const std::vector<GarageShopItems::Item>& items) {
    GameObject* panel = PanelWindow(engine, "DecalPanel", panels, "DECALS");
    GameObject* parts = engine.CreateObject("Parts", &panel->transform());
    parts->AddComponent<RectTransform>()->sizeDelta = {560, 700};
    const AudioClipPtr purchase = SynthesizedClips::LoadSoundEffects()[ShopFeedback::kPurchaseSound];
    float y = 240;
    for (size_t i = 0; i < items.size(); ++i, y -= 86) {
        auto* decal = PartRow<GX_UI_SetDecal>(engine, &parts->transform(), items[i].index, items[i].name,
                                              items[i].price, y, true);
        decal->purchaseSound = purchase;
        decal->GetComponent<Button>()->onClick.Subscribe(decal, &GX_UI_SetDecal::SetDecal);
        decal->buyButton->GetComponent<Button>()->onClick.Subscribe(decal, &GX_UI_SetDecal::Buy);
    }
    return panel;
}

GameObject* BuildGarageScreen(Engine& engine, Transform* root) {
    GameObject* screen = engine.CreateObject("GarageCanvas", root);
    Transform* s = &screen->transform();
    auto* garage = screen->AddComponent<GarageMenuManager>();
    GameObject* panelsObject = engine.CreateObject("Panels", s);
    Transform* panels = &panelsObject->transform();
    const GarageShopItems shop = GarageShopItems::Load();
    // In the order of their numbers.
    garage->panels = {
        BuildHomePanel(engine, panels, garage),
        PartPanel<GX_UI_Bullbar>(engine, panels, "BullbarPanel", "BULL BARS", shop.bullbars, "NONE"),
        BuildWheelPanel(engine, panels),
        BuildUpgradePanel(engine, panels, root, "EnginePanel", "ENGINE", UpgradeClass::Speed, 270,
                          "More engine torque:\na faster car"),
        BuildUpgradePanel(engine, panels, root, "HandlingPanel", "HANDLING", UpgradeClass::Handling, 0,
                          "Stronger steering help:\na steadier car in bends"),
        BuildUpgradePanel(engine, panels, root, "BrakePanel", "BRAKES", UpgradeClass::Brake, -270,
                          "More brake torque:\nshorter stops"),
        BuildPaintPanel(engine, panels, garage),
        PartPanel<GX_UI_Siren>(engine, panels, "SirenPanel", "SIRENS", shop.sirens, "LIGHT BAR"),
        PartPanel<GX_UI_ExternalLights>(engine, panels, "ExternalLightsPanel", "LIGHTS", shop.externalLights,
                                        "NONE"),
        PartPanel<GX_UI_Exhaust>(engine, panels, "ExhaustPanel", "EXHAUSTS", shop.exhausts, "STOCK"),
        PartPanel<GX_UI_Spoiler>(engine, panels, "SpoilerPanel", "SPOILERS", shop.spoilers, "NONE"),
        DecalPanel(engine, panels, shop.decals),
        PartPanel<GX_UI_Neon>(engine, panels, "NeonPanel", "NEON", shop.neon, "NONE"),
    };
    for (const Ref<GameObject>& panel : garage->panels) panel->SetActive(false);
    Button* back = MakeButton(engine, "BackButton", s, {{0.5f, 0}, {0, 60}, {360, 90}}, "BACK", kDanger);
    OpensPanel(back, garage, Garage::kHomePanel);
    garage->backButton = &back->gameObject();
    screen->SetActive(false);  // built active, so that the builders find what lies below them
    return screen;
}

}  // namespace

DealerAndGarageUIHandler* BuildDealerUi(Engine& engine, GameObject* dealerSpawnPoint,
                                        GameObject* garageSpawnPoint) {
    GameObject* canvas = MakeCanvas(engine, "Canvas", 0);
    Transform* root = &canvas->transform();
    auto* handler = canvas->AddComponent<DealerAndGarageUIHandler>();
    handler->dealerSpawnPoint = dealerSpawnPoint;
    handler->garageSpawnPoint = garageSpawnPoint;

    // Drags anywhere off the controls turn the camera round the car.
    GameObject* drag = MakePanel(engine, "DragSurface", root, Place::Fill(), kClear);
    drag->AddComponent<GX_UIMobileDrag>();
    BuildTopBar(engine, root, handler);
    BuildStatistics(engine, root, handler);
    handler->dealerCanvas = BuildDealerScreen(engine, root);
    handler->garageCanvas = BuildGarageScreen(engine, root);
    return handler;
}

}  // namespace gx::content
