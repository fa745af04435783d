#include "platform/ads/HouseAdOverlay.h"

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace gx {
namespace {

constexpr int kFullScreenSortOrder = 500;  // above every game canvas, the loading screen included
constexpr int kBannerSortOrder = 80;       // above the HUD, below toasts
const Color kBackdrop{0.01f, 0.02f, 0.05f, 0.96f};
const Color kGold{1, 0.8f, 0.25f, 1};
const Color kCloseRed{0.6f, 0.12f, 0.1f, 1};

GameObject* Element(Engine& engine, const char* name, Transform* parent, Vector2 anchor, Vector2 offset,
                    Vector2 size) {
    GameObject* o = engine.CreateObject(name, parent);
    auto* rect = o->AddComponent<RectTransform>();
    rect->SetAnchorPoint(anchor);
    rect->anchoredPosition = offset;
    rect->sizeDelta = size;
    return o;
}

void Stretch(GameObject* o) {
    auto* rect = o->GetComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {0, 0};
}

Text* Label(GameObject* o, int size, Color color) {
    Text* t = o->AddComponent<Text>();
    t->fontSize = size;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    t->richText = false;
    return t;
}

const AdNetworkSettings::HouseAdvert& Fallback() {
    static const AdNetworkSettings::HouseAdvert advert{"POLICE PATROL", "More cars, more missions.", {}};
    return advert;
}

}  // namespace

HouseAdOverlay::~HouseAdOverlay() {
    // The engine may already be tearing its objects down; the refs tell.
    for (GameObject* o : {fullScreen_.get(), banner_.get()})
        if (o) engine_.Destroy(o);
}

const AdNetworkSettings::HouseAdvert& HouseAdOverlay::NextAdvert(const AdNetworkSettings& settings) {
    if (settings.houseAdverts.empty()) return Fallback();
    return settings.houseAdverts[nextAdvert_++ % settings.houseAdverts.size()];
}

void HouseAdOverlay::BuildFullScreen() {
    GameObject* root = engine_.CreateObject("AdvertCanvas");
    engine_.DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortOrder = kFullScreenSortOrder;
    canvas->modal = true;
    Transform* r = &root->transform();

    GameObject* backdrop = Element(engine_, "Backdrop", r, {0.5f, 0.5f}, {}, {});
    Stretch(backdrop);
    backdrop->AddComponent<Image>()->color = kBackdrop;  // catches every click meant for the game

    GameObject* card = Element(engine_, "Card", r, {0.5f, 0.5f}, {0, 30}, {1400, 640});
    card_ = card->AddComponent<Image>();
    Transform* c = &card->transform();
    kindLabel_ = Label(Element(engine_, "Kind", c, {0, 1}, {30, -30}, {1300, 50}), 30, kGold);
    kindLabel_->alignment = TextAnchor::MiddleLeft;
    title_ = Label(Element(engine_, "Title", c, {0.5f, 0.5f}, {0, 80}, {1300, 140}), 88, Color::White());
    line_ = Label(Element(engine_, "Line", c, {0.5f, 0.5f}, {0, -60}, {1300, 120}), 44, Color::White());
    countdown_ = Label(Element(engine_, "Countdown", r, {0.5f, 0}, {0, 150}, {1400, 60}), 40, Color::White());

    GameObject* track = Element(engine_, "ProgressTrack", r, {0.5f, 0}, {0, 90}, {1400, 24});
    track->AddComponent<Image>()->color = {1, 1, 1, 0.2f};
    GameObject* fill = Element(engine_, "Progress", &track->transform(), {0.5f, 0.5f}, {}, {});
    Stretch(fill);
    progress_ = fill->AddComponent<Image>();
    progress_->color = kGold;
    progress_->type = Image::Type::Filled;
    progress_->fillMethod = Image::FillMethod::Horizontal;
    progress_->raycastTarget = false;

    GameObject* close = Element(engine_, "CloseButton", r, {1, 1}, {-110, -70}, {180, 90});
    Image* closeImage = close->AddComponent<Image>();
    closeImage->color = kCloseRed;
    auto* button = close->AddComponent<Button>();
    button->targetGraphic = closeImage;
    button->onClick.Subscribe([this] {
        if (onClose) onClose();
    });
    GameObject* closeText = Element(engine_, "Text", &close->transform(), {0.5f, 0.5f}, {}, {});
    Stretch(closeText);
    Label(closeText, 36, Color::White())->text = "CLOSE";
    closeButton_ = close;
    fullScreen_ = root;
}

void HouseAdOverlay::OpenFullScreen(bool rewarded, const AdNetworkSettings& settings) {
    if (!fullScreen_) BuildFullScreen();
    rewarded_ = rewarded;
    const auto& advert = NextAdvert(settings);
    card_->color = advert.color;
    kindLabel_->text = rewarded ? "ADVERT - WATCH TO THE END FOR YOUR REWARD" : "ADVERT";
    title_->text = advert.title;
    line_->text = advert.line;
    fullScreen_->SetActive(true);
}

void HouseAdOverlay::UpdateFullScreen(float secondsLeft, float progress, bool closeAllowed, bool finished) {
    if (!fullScreen_) return;
    int left = static_cast<int>(std::ceil(secondsLeft));
    if (rewarded_)
        countdown_->text = finished ? "REWARD EARNED" : "Reward in " + std::to_string(left) + " s";
    else
        countdown_->text = finished ? "" : std::to_string(left) + " s";
    progress_->SetFillAmount(progress);
    if (GameObject* close = closeButton_.get(); close && close->activeSelf() != closeAllowed)
        close->SetActive(closeAllowed);
}

void HouseAdOverlay::CloseFullScreen() {
    if (GameObject* o = fullScreen_.get()) o->SetActive(false);
}

void HouseAdOverlay::BuildBanner() {
    GameObject* root = engine_.CreateObject("BannerCanvas");
    engine_.DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortOrder = kBannerSortOrder;
    GameObject* strip = Element(engine_, "Banner", &root->transform(), {0.5f, 0}, {0, 0}, {0, 96});
    auto* rect = strip->GetComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 0};
    rect->pivot = {0.5f, 0};
    bannerStrip_ = strip->AddComponent<Image>();
    GameObject* text = Element(engine_, "Text", &strip->transform(), {0.5f, 0.5f}, {}, {});
    Stretch(text);
    bannerText_ = Label(text, 38, Color::White());
    root->SetActive(false);  // SetBanner fills it in as it shows it
    banner_ = root;
}

void HouseAdOverlay::SetBanner(bool shown, const AdNetworkSettings& settings) {
    if (!shown && !banner_) return;
    if (!banner_) BuildBanner();
    GameObject* root = banner_.get();
    if (root->activeSelf() == shown) return;
    if (shown) {
        const auto& advert = settings.houseAdverts.empty() ? Fallback() : settings.houseAdverts.front();
        bannerStrip_->color = advert.color;
        bannerText_->text = "AD   " + advert.title + "  -  " + advert.line;
    }
    root->SetActive(shown);
}

bool HouseAdOverlay::bannerShown() const {
    GameObject* root = banner_.get();
    return root && root->activeInHierarchy();
}

}  // namespace gx
