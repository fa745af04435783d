#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"

namespace gx {
namespace {

// Every enabled canvas, for the modal check; few exist at a time.
std::vector<const Canvas*>& EnabledCanvases() {
    static std::vector<const Canvas*> canvases;
    static const bool registered = [] {
        Statics::Register([] { canvases.clear(); });
        return true;
    }();
    (void)registered;
    return canvases;
}

}  // namespace

void Canvas::OnEnable() { EnabledCanvases().push_back(this); }

void Canvas::OnDisable() {
    auto& all = EnabledCanvases();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const Canvas* Canvas::ModalOver(const GameObject& object) {
    const Canvas* root = RootOf(const_cast<GameObject&>(object));
    for (const Canvas* c : EnabledCanvases())
        if (c->modal && c != root && c->isActiveAndEnabled() && (!root || c->sortOrder >= root->sortOrder))
            return c;
    return nullptr;
}

float Canvas::ScaleFactor() const {
    // The result is later a divisor, so unusable sizes give 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0)
        return 1;
    // Blending in log space keeps 2x wider and 2x taller symmetric.
    float logWidth = std::log2(screenSize.x / referenceResolution.x);
    float logHeight = std::log2(screenSize.y / referenceResolution.y);
    float match = Clamp01(matchWidthOrHeight);
    // A 3840x1080 screen on a 1920x1080 reference has logs 1 and 0; match 0.5 gives 2^0.5, about
    // 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 Canvas::size() const {
    float s = ScaleFactor();
    return {screenSize.x / s, screenSize.y / s};
}

Vector2 Canvas::ScreenToCanvas(Vector2 pixel) const {
    float s = ScaleFactor();
    return {pixel.x / s, (screenSize.y - pixel.y) / s};
}

Canvas* Canvas::RootOf(GameObject& object) {
    Canvas* root = nullptr;
    for (Transform* t = &object.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace gx
