/*
 * Shows one message box at a corner or edge of its parent, moving, sizing and labelling it through
 * the Info overloads, which all go through Show. The first instance created becomes the shared one
 * and survives scene loads, and later ones destroy themselves. The box starts hidden, because the
 * first frame closes it, and stays visible after a call until CloseInfo runs.
 */
#include "game/widgets/UIInfoDisplayer.h"

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace gx {
namespace {

struct AnchorSpot {
    Vector2 point;
    Vector2 defaultOffset;
};
// Index → anchor and pivot point, and the offset the short form uses.
constexpr AnchorSpot kAnchors[] = {
    {{0, 0}, {120, 80}},    {{1, 0}, {-120, 80}}, {{0, 0.5f}, {120, 0}},
    {{1, 0.5f}, {-120, 0}}, {{0, 1}, {120, -80}}, {{1, 1}, {-120, -80}},
};
constexpr int kAnchorCount = 6;

}  // namespace

void UIInfoDisplayer::OnCreate() {
    // A duplicate leaves before it can take over the shared pointer or be made persistent.
    if (instance && instance.get() != this) {
        engine().Destroy(&gameObject());
        return;
    }
    instance = this;
    engine().DontDestroyOnLoad(&gameObject());
}

void UIInfoDisplayer::OnFirstFrame() { CloseInfo(); }

void UIInfoDisplayer::OnDestroy() { instance.ClearIf(this); }

void UIInfoDisplayer::Show(const std::string& message, int anchor) {
    if (Text* label = text.get()) label->text = message;
    RectTransform* box = informer.get();
    if (!box) return;
    box->gameObject().SetActive(true);
    // An index outside the table leaves anchor and pivot as they are.
    if (anchor >= 0 && anchor < kAnchorCount) box->SetAnchorPoint(kAnchors[anchor].point);
}

void UIInfoDisplayer::Info(const std::string& message, int anchor) {
    Show(message, anchor);
    RectTransform* box = informer.get();
    // With an anchor such as 6 the message still appears, but the box keeps the size and position
    // of the previous call.
    if (!box || anchor < 0 || anchor >= kAnchorCount) return;
    box->sizeDelta = {750, 85};
    box->anchoredPosition = kAnchors[anchor].defaultOffset;
}

// Leaves sizeDelta alone, so the box keeps the size an earlier call gave it.
void UIInfoDisplayer::Info(const std::string& message, int anchor, float x, float y) {
    Show(message, anchor);
    if (RectTransform* box = informer.get()) box->anchoredPosition = {x, y};
}

void UIInfoDisplayer::Info(const std::string& message, int anchor, float x, float y, float width,
                           float height) {
    // The size goes last, after Show has set the anchor and the offset has been applied.
    Info(message, anchor, x, y);
    if (RectTransform* box = informer.get()) box->sizeDelta = {width, height};
}

void UIInfoDisplayer::CloseInfo() {
    if (Text* label = text.get()) label->text.clear();
    if (RectTransform* box = informer.get()) box->gameObject().SetActive(false);
}

void UIInfoDisplayer::CloseInfo(float delay) {
    InvokeAfter(delay, [this] { CloseInfo(); });
}

}  // namespace gx
