#include "content/scenes/PersistentUi.h"

#include "content/ui/UiKit.h"
#include "game/flow/LoadingPanelHandler.h"
#include "game/widgets/GX_UIInformer.h"
#include "game/widgets/UIInfoDisplayer.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace gx::content {
namespace {

using namespace theme;

void BuildLoadingScreen(Engine& engine, GameObject& carrier) {
    GameObject* canvas = MakeCanvas(engine, "LoadingCanvas", 100, &carrier.transform());
    GameObject* backdrop = MakePanel(engine, "Backdrop", &canvas->transform(), Place::Fill(), kBackdrop);
    GameObject* image = MakePanel(engine, "LoadingImage", &canvas->transform(),
                                  {{0.5f, 0.5f}, {0, 0}, {720, 240}}, {1, 1, 1, 1});
    image->GetComponent<Image>()->sprite = "ui/loading_badge";
    MakeLabel(engine, "Title", &image->transform(), {{0.5f, 0.5f}, {0, 40}, {700, 90}}, "POLICE PATROL",
              kFontDisplay, kPrimary);
    GameObject* bar =
        MakePanel(engine, "LoadingText", &image->transform(), {{0.5f, 0.5f}, {0, -60}, {520, 28}}, kAlert);
    Image* fill = bar->GetComponent<Image>();
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;

    auto* handler = canvas->AddComponent<LoadingPanelHandler>();
    handler->loadingCanvasImage = backdrop->GetComponent<Image>();
    handler->loadingImage = image->GetComponent<Image>();
    handler->loadingText = fill;
}

void BuildToasts(Engine& engine) {
    GameObject* toastCanvas = MakeCanvas(engine, "InformerCanvas", 90);
    auto* informer = toastCanvas->AddComponent<GX_UIInformer>();
    informer->infoText = MakeLabel(engine, "InfoText", &toastCanvas->transform(),
                                   {{0.5f, 0}, {0, 160}, {1400, 90}}, "", kFontHeading, kGold);

    GameObject* boxCanvas = MakeCanvas(engine, "InfoDisplayerCanvas", 95);
    GameObject* box =
        MakePanel(engine, "Informer", &boxCanvas->transform(), {{1, 0}, {-120, 80}, {750, 85}}, kTag);
    auto* displayer = boxCanvas->AddComponent<UIInfoDisplayer>();
    displayer->informer = box->GetComponent<RectTransform>();
    displayer->text = MakeLabel(engine, "Text", &box->transform(), Place::Fill(), "", kFontBody);
}

}  // namespace

void BuildPersistentUi(Engine& engine, GameObject& carrier) {
    BuildLoadingScreen(engine, carrier);
    BuildToasts(engine);
}

}  // namespace gx::content
