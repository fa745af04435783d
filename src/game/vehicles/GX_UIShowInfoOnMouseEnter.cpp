#include "game/vehicles/GX_UIShowInfoOnMouseEnter.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Platform.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace gx {

void GX_UIShowInfoOnMouseEnter::OnFirstFrame() { Show(false); }
void GX_UIShowInfoOnMouseEnter::OnDisable() { Show(false); }
void GX_UIShowInfoOnMouseEnter::OnPointerEnter() { Show(true); }
void GX_UIShowInfoOnMouseEnter::OnPointerExit() { Show(false); }

void GX_UIShowInfoOnMouseEnter::Show(bool shown) {
    shown_ = shown;
    if (GameObject* o = info.get()) o->SetActive(shown);
}

void GX_UIShowInfoOnMouseEnter::OnFrame() {
    GameObject* box = info.get();
    if (!shown_ || !box) return;
    auto* rect = box->GetComponent<RectTransform>();
    Canvas* canvas = Canvas::RootOf(*box);
    if (!rect || !canvas) return;
    // Placed from the canvas's lower-left corner, in canvas units.
    rect->anchorMin = rect->anchorMax = {0, 0};
    const Vector2 pointer = canvas->ScreenToCanvas(engine().platform().input().mousePosition);
    rect->anchoredPosition = {pointer.x + offsetX, pointer.y + offsetY};
    const Rect placed = rect->GetCanvasRect();
    if (placed.x + placed.width > canvas->size().x) rect->anchoredPosition.x = pointer.x - offsetX;
}

}  // namespace gx
