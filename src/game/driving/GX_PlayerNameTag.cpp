/*
 * Each frame the tag copies its car owner's nickname, projects the car's position plus offset
 * through the main camera, and places itself on the root canvas. Initialize has to hand it a car
 * first; until then it does nothing.
 */
#include "game/driving/GX_PlayerNameTag.h"

#include <algorithm>

#include "game/driving/GX_PlayerManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace gx {

void GX_PlayerNameTag::Initialize(GX_PlayerManager* car) {
    player = car;
    // Tells a tag whose car has gone, which destroys itself, from one never given a car, which
    // just waits.
    hadPlayer_ = car != nullptr;
}

// Not yet limited to 0..1: 30 m gives 2, 45 m gives 0.5, 50 m gives 0. OnAfterFrame clamps it.
float GX_PlayerNameTag::AlphaAt(float depth) { return 5 - 5 * std::clamp(depth / 50, 0.f, 1.f); }

void GX_PlayerNameTag::OnAfterFrame() {
    GX_PlayerManager* car = player.get();
    if (!car) {
        if (hadPlayer_) engine().Destroy(&gameObject());  // the car has left the match
        return;
    }
    if (Text* label = playerName.get()) {
        // Keeps markup typed into a nickname from being interpreted.
        label->richText = false;
        label->text = car->OwnerNickname();
    }
    auto* rect = GetComponent<RectTransform>();
    Camera* camera = Camera::main(engine());
    Canvas* canvas = Canvas::RootOf(gameObject());
    if (!rect || !camera || !canvas) return;
    Vector2 size = canvas->size();
    Vector3 view = camera->WorldToViewportPoint(car->transform().position() + offset, size.x / size.y);
    if (view.z > 0) {
        // Anchored at the canvas's lower-left corner, so the position is in canvas units.
        rect->anchoredPosition = {view.x * size.x, view.y * size.y};
    } else {
        rect->anchoredPosition = {0, kHiddenY};
    }
    if (CanvasGroup* group = cGroup.get()) group->alpha = std::clamp(AlphaAt(view.z), 0.f, 1.f);
}

}  // namespace gx
