#include "content/ui/UiKit.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace gx::content {
namespace {

GameObject* Element(Engine& engine, const std::string& name, Transform* parent, Place place) {
    GameObject* o = engine.CreateObject(name, parent);
    auto* rect = o->AddComponent<RectTransform>();
    // A negative anchor.x is the mark left by Place::Fill(): the rectangle spans the whole parent,
    // and the place's offset and size are not read.
    if (place.anchor.x < 0) {
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
        return o;
    }
    rect->SetAnchorPoint(place.anchor);
    rect->anchoredPosition = place.offset;
    rect->sizeDelta = place.size;
    return o;
}

}  // namespace

GameObject* MakeCanvas(Engine& engine, const std::string& name, int sortOrder, Transform* parent) {
    GameObject* o = engine.CreateObject(name, parent);
    o->AddComponent<Canvas>()->sortOrder = sortOrder;
    return o;
}

GameObject* MakePanel(Engine& engine, const std::string& name, Transform* parent, Place place, Color color) {
    GameObject* o = Element(engine, name, parent, place);
    auto* image = o->AddComponent<Image>();
    image->color = color;
    if (place.anchor.x >= 0) image->cornerRadius = theme::kPanelRadius;
    return o;
}

Text* MakeLabel(Engine& engine, const std::string& name, Transform* parent, Place place,
                const std::string& text, int fontSize, Color color) {
    GameObject* o = Element(engine, name, parent, place);
    Text* label = o->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = TextAnchor::MiddleCenter;
    // Text lies over what it labels; kept out of raycasts, it leaves the pointer to a button's
    // image beneath.
    label->raycastTarget = false;
    return label;
}

Button* MakeButton(Engine& engine, const std::string& name, Transform* parent, Place place,
                   const std::string& label, Color color) {
    GameObject* o = MakePanel(engine, name, parent, place, color);
    Button* button = o->AddComponent<Button>();
    auto* image = o->GetComponent<Image>();
    image->cornerRadius = theme::kButtonRadius;
    button->targetGraphic = image;
    MakeLabel(engine, "Text", &o->transform(), Place::Fill(), label, theme::kFontBody);
    return button;
}

ScrollList MakeScrollList(Engine& engine, const std::string& name, Transform* parent, Place place,
                          Color color) {
    GameObject* list = MakePanel(engine, name, parent, place, color);
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject* viewport = engine.CreateObject("Viewport", &list->transform());
    auto* viewRect = viewport->AddComponent<RectTransform>();
    viewRect->anchorMin = {0, 0};
    viewRect->anchorMax = {1, 1};
    viewRect->sizeDelta = {0, 0};
    viewport->AddComponent<RectMask>();
    GameObject* content = engine.CreateObject("Content", &viewport->transform());
    auto* contentRect = content->AddComponent<RectTransform>();
    contentRect->anchorMin = {0, 1};
    contentRect->anchorMax = {1, 1};
    contentRect->pivot = {0.5f, 1};
    contentRect->sizeDelta = {0, 0};  // exactly the view's width; the lines set its height
    scroll->content = contentRect;
    scroll->viewport = viewRect;
    return {scroll, content};
}

}  // namespace gx::content
