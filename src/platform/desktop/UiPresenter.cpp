#include "platform/desktop/UiPresenter.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Platform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace gx {
namespace {

constexpr float kWheelStep = 60;  // UI units per wheel notch
// Sliders and dropdown lists are painted here from plain shapes, not sprites: track and fill
// belong to DrawSlider, popup and highlight to DrawDropdownPopup.
const Color kTrack{0.22f, 0.23f, 0.27f, 0.9f};
const Color kFill{0.2f, 0.62f, 1.f, 1};
const Color kPopup{0.12f, 0.13f, 0.16f, 0.97f};
const Color kHighlight{0.24f, 0.5f, 0.9f, 1};

// Clamping comes before packing because tints and alpha products may leave 0..1, and a value above
// 255 would spill into the neighbouring channel. A channel of 0.5 gives 127.5, which rounds to
// 128.
ImU32 ToImColor(Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}
ImVec2 Im(Vector2 v) { return {v.x, v.y}; }
// Brightness and opacity scale separately, so a control can fade without darkening. Nothing is
// clamped here; ToImColor does that.
Color Scaled(Color c, float rgb, float a) { return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * a}; }

// The widget a press on `o` operates, in the order a script's press step chooses.
Selectable* ControlOn(GameObject& o) {
    // The first enabled component wins, so an object with both a Button and a ScrollRect acts as a
    // button. Only enabled() is tested: a control that is not interactable is still returned, and
    // callers check that where it matters.
    if (auto* b = o.GetComponent<Button>(); b && b->enabled()) return b;
    if (auto* t = o.GetComponent<Toggle>(); t && t->enabled()) return t;
    if (auto* d = o.GetComponent<Dropdown>(); d && d->enabled()) return d;
    if (auto* f = o.GetComponent<InputField>(); f && f->enabled()) return f;
    if (auto* s = o.GetComponent<Slider>(); s && s->enabled()) return s;
    if (auto* v = o.GetComponent<ScrollRect>(); v && v->enabled()) return v;
    return nullptr;
}

// Controls that navigation can choose (a scroll view is only scrolled).
bool Navigable(const Selectable* s) {
    // Accepts null, so the result of ControlOn can be passed straight in. Controls in a
    // click-through group are left out here just as HitControl leaves them out for the mouse.
    return s && s->IsInteractable() && !dynamic_cast<const ScrollRect*>(s) &&
           !CanvasGroup::ClickThroughGroup(s->gameObject());
}

// Decides by the sprite's name, ignoring case, whether DrawImage falls back to an ellipse instead
// of a quad when neither glyph nor texture could be drawn; "Knob" matches, for example.
bool LooksRound(const std::string& sprite) {
    std::string lower;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    for (char c : sprite) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("circle") != std::string::npos || lower.find("knob") != std::string::npos ||
           lower.find("round") != std::string::npos;
}

// A point on the rectangle's edge in direction `angle` (radians) from its centre.
Vector2 EdgePoint(Vector2 size, float angle) {
    // The ray from the centre leaves through whichever side it meets first, hence the smaller of
    // the two distances. For a 100 x 40 rectangle at 45 degrees, the vertical sides are 70.7 away
    // and the horizontal ones 28.3, so the point is (70, 40) on the top edge.
    Vector2 c{size.x * 0.5f, size.y * 0.5f};
    float dx = std::cos(angle), dy = std::sin(angle);
    // A ray parallel to a pair of sides never meets them; FLT_MAX takes that pair out of the
    // minimum and avoids a division by almost zero.
    float tx = std::fabs(dx) > 1e-6f ? c.x / std::fabs(dx) : FLT_MAX;
    float ty = std::fabs(dy) > 1e-6f ? c.y / std::fabs(dy) : FLT_MAX;
    float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

// One measured word with its trailing spaces, in the font, pixel size and final colour it is drawn
// with. The width is kept from the wrapping pass so the drawing pass advances by exactly the
// amount that was used to break the lines.
struct TextPiece {
    std::string text;
    ImU32 color;
    ImFont* font;
    float size;
    bool fakeBold;
    float width;
};
// A height of 0 marks a line that got no pieces; DrawText gives it a default height before placing
// anything.
struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0, height = 0;
};

}  // namespace

void UiPresenter::SetScreenSize(Vector2 pixels) {
    screen_ = pixels;
    for (Canvas* c : layout_.AllCanvases(engine_)) c->screenSize = pixels;
}

// A set focused_ is not enough: the field may have ended its edit itself or been deactivated
// since. Until Draw clears such a stale reference, this test keeps it from swallowing keys.
bool UiPresenter::keyboardCaptured() const {
    InputField* f = focused_.get();
    return f && f->isFocused() && f->isActiveAndEnabled();
}

// ---- input

Selectable* UiPresenter::HitControl(Vector2 pixel, bool& hitUi) {
    // Searches from the topmost element down. hitUi reports that something caught the pixel even
    // when no control belongs to it, so a bare panel can still keep a click from the game.
    hitUi = false;
    const auto& nodes = layout_.nodes();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        GameObject* o = it->object.get();
        if (!o) continue;
        auto* graphic = o->GetComponent<Graphic>();
        auto* slider = o->GetComponent<Slider>();  // drawn by the presenter itself, so it catches clicks too
        bool catches = (graphic && graphic->shown() && graphic->raycastTarget) ||
                       (slider && slider->isActiveAndEnabled());
        if (!catches) continue;
        if (CanvasGroup::ClickThroughGroup(*o)) continue;
        if (!it->Contains(pixel)) continue;
        hitUi = true;
        // A hit on a label or icon counts for the nearest control above it in the hierarchy, so
        // pressing a button's text presses the button.
        for (Transform* t = &o->transform(); t; t = t->parent())
            if (Selectable* s = ControlOn(t->gameObject())) return s;
        // The search stops at the first element that catches the pixel. Going on to lower nodes
        // would let clicks pass through a panel to the controls it covers.
        return nullptr;
    }
    return nullptr;
}

void UiPresenter::EndEditing() {
    // Submit runs only while the field still considers itself focused, so an edit that has already
    // ended is not submitted again from here. Text input is stopped in either case.
    if (InputField* f = focused_.get(); f && f->isFocused()) f->Submit();
    focused_.reset();
    SDL_StopTextInput();
}

// Maps the pointer's place along the slider's width to its value range. With width 200, range 0 to
// 10 and a local x of 50, t is 0.25 and the value 2.5; beyond either end the clamp holds it at
// that limit. The caller must have built the layout.
void UiPresenter::SetSliderFromPointer(Slider& slider, Vector2 pixel) {
    const UiLayout::Node* node = layout_.Find(&slider.gameObject());
    Vector2 local;
    // The width test guards the division below, and ToLocal fails for a map that cannot be
    // inverted; in these cases the slider keeps its value.
    if (!node || !node->ToLocal(pixel, local) || node->size.x <= 0) return;
    float t = Clamp01(local.x / node->size.x);
    slider.Drag(slider.minValue + (slider.maxValue - slider.minValue) * t);
}

// Gives the list's rectangle in screen pixels, shared by hit-testing and drawing so that both
// agree on where the items are. Each item is as tall as the dropdown itself, but at least 18
// pixels.
Rect UiPresenter::DropdownPopupRect(const UiLayout::Node& node, int count) const {
    Rect bounds = node.ScreenBounds();
    float item = std::max(bounds.height, 18.f);
    float height = item * static_cast<float>(count);
    float top = bounds.y + bounds.height;
    // Opens upwards only if the list overflows the bottom and fits above. With a 600 pixel screen,
    // a dropdown at y 500 of height 30 and 4 options, the list would end at 650, so it starts at
    // 380 instead of 530.
    if (top + height > screen_.y && bounds.y - height >= 0) top = bounds.y - height;  // open upwards
    return {bounds.x, top, bounds.width, height};
}

bool UiPresenter::DropdownPopupHit(Vector2 pixel, int& item) const {
    Dropdown* dd = openDropdown_.get();
    const UiLayout::Node* node = dd ? layout_.Find(&dd->gameObject()) : nullptr;
    // Without options the popup has no height and the item division further down would have a zero
    // divisor, so this counts as a miss. item is left untouched on a miss.
    if (!node || dd->options.empty()) return false;
    int count = static_cast<int>(dd->options.size());
    Rect popup = DropdownPopupRect(*node, count);
    if (!popup.Contains(pixel)) return false;
    // With the list at y 530 and items 30 high, a pixel at y 595 gives 65 / 30 and so item 2. The
    // clamp keeps a pixel on the very edge, or a rounding error, within the valid indices.
    item = std::clamp(static_cast<int>((pixel.y - popup.y) / (popup.height / count)), 0, count - 1);
    return true;
}

namespace {

// Calls f for each active component of the object that also implements PointerHandler. That is a
// side interface of the component, so it takes a dynamic_cast to find it.
template <class F>
void ForEachPointerHandler(GameObject& o, F&& f) {
    for (auto& c : o.components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled()) f(*h);
}

}  // namespace

// A press can serve two receivers: first the topmost object with pointer handlers, then the
// control under the pixel. They are searched separately, so finding a handler does not stop the
// control from reacting.
void UiPresenter::PointerDown(Vector2 pixel) {
    pointer_ = pixel;
    // Using the mouse drops the keyboard's choice, which also takes the navigation mark away and
    // gives the arrow keys back to the game.
    navigated_.reset();
    layout_.Build(engine_, screen_);
    pointerTarget_.reset();
    const auto& nodes = layout_.nodes();
    for (auto it = nodes.rbegin(); it != nodes.rend() && !pointerTarget_; ++it) {
        GameObject* o = it->object.get();
        if (!o || !it->Contains(pixel)) continue;
        bool handles = false;
        ForEachPointerHandler(*o, [&](PointerHandler&) { handles = true; });
        if (!handles) continue;
        // Target and scale are stored before the handlers run. The object keeps receiving drags
        // and the release even when the pointer leaves it, and the scale turns those pixel moves
        // into canvas units.
        pointerTarget_ = o;
        pointerScale_ = it->canvasScale > 0 ? it->canvasScale : 1.f;
        ForEachPointerHandler(*o, [&](PointerHandler& h) { h.OnPointerDown(pixel); });
    }
    // The popup lies over everything else, so it is asked before the controls. A press on an item
    // selects it and ends here; a press elsewhere closes the list and still reaches whatever lies
    // under the pointer.
    if (openDropdown_) {
        int item = -1;
        bool inPopup = DropdownPopupHit(pixel, item);
        if (inPopup) openDropdown_->Select(item);
        CloseDropdown();
        if (inPopup) {
            pointerOverUi_ = true;
            return;
        }
    }
    bool hitUi = false;
    Selectable* control = HitControl(pixel, hitUi);
    pointerOverUi_ = hitUi || pointerTarget_;
    // Pressing anything but the field being edited, empty space included, submits that edit. This
    // comes before the early return below so that a press outside the UI ends typing too.
    if (focused_ && control != focused_.get()) EndEditing();
    if (!control) return;
    if (auto* field = dynamic_cast<InputField*>(control)) {
        // Focus can refuse, and only an accepted focus turns on SDL text input, without which no
        // typed characters arrive.
        if (field->Focus()) {
            focused_ = field;
            SDL_StartTextInput();
        }
    } else if (auto* slider = dynamic_cast<Slider*>(control)) {
        // A slider jumps to the pointer at once, then follows it in PointerMove until the release.
        if (slider->IsInteractable()) {
            draggedSlider_ = slider;
            SetSliderFromPointer(*slider, pixel);
        }
    } else if (auto* view = dynamic_cast<ScrollRect*>(control)) {
        draggedView_ = view;
    } else {
        pressed_ = control;  // buttons, toggles and dropdowns act when the press ends on them
    }
}

// Ends the press: pointer handlers get their release, drags are dropped, and a pressed control is
// activated if the pointer is still on it.
void UiPresenter::PointerUp(Vector2 pixel) {
    pointer_ = pixel;
    if (GameObject* target = pointerTarget_.get()) {
        // Handlers get both calls on each release, even if the pointer never moved in between.
        ForEachPointerHandler(*target, [&](PointerHandler& h) {
            h.OnPointerUp(pixel);
            h.OnEndDrag();
        });
    }
    pointerTarget_.reset();
    // The control is copied out and the held state cleared before the click is judged, so neither
    // an early return nor code run by Activate finds a press still in progress.
    Selectable* pressed = pressed_.get();
    pressed_.reset();
    draggedSlider_.reset();
    draggedView_.reset();
    if (!pressed) return;
    // Elements may have moved or vanished since the press, so the click is judged against a fresh
    // layout.
    layout_.Build(engine_, screen_);
    bool hitUi = false;
    if (HitControl(pixel, hitUi) != pressed) return;  // dragged off: no click
    Activate(pressed);
}

void UiPresenter::PointerMove(Vector2 pixel) {
    // The old position is needed for the deltas below, so it is saved before pointer_ is
    // overwritten.
    Vector2 before = pointer_;
    pointer_ = pixel;
    if (GameObject* target = pointerTarget_.get()) {
        // Canvas units, y up.
        Vector2 delta{(pixel.x - before.x) / pointerScale_, (before.y - pixel.y) / pointerScale_};
        ForEachPointerHandler(*target, [&](PointerHandler& h) { h.OnDrag(delta); });
    }
    if (Slider* slider = draggedSlider_.get()) {
        // A slider is set from the absolute position, not a delta, so it needs its current
        // rectangle; this also means errors do not build up over a long drag.
        layout_.Build(engine_, screen_);
        SetSliderFromPointer(*slider, pixel);
    } else if (ScrollRect* view = draggedView_.get()) {
        const UiLayout::Node* node = layout_.Find(&view->gameObject());
        float scale = node && node->canvasScale > 0 ? node->canvasScale : 1.f;
        // The content follows the pointer; screen y grows downwards, UI y upwards.
        view->ScrollBy({(pixel.x - before.x) / scale, (before.y - pixel.y) / scale});
    }
}

void UiPresenter::UpdateHover() {
    GameObject* over = nullptr;
    const auto& nodes = layout_.nodes();
    for (auto it = nodes.rbegin(); it != nodes.rend() && !over; ++it) {
        GameObject* o = it->object.get();
        if (!o || !it->Contains(pointer_)) continue;
        ForEachPointerHandler(*o, [&](PointerHandler&) { over = o; });
    }
    if (hoverTarget_.get() == over) return;
    if (GameObject* left = hoverTarget_.get())
        ForEachPointerHandler(*left, [](PointerHandler& h) { h.OnPointerExit(); });
    hoverTarget_ = over;
    if (over) ForEachPointerHandler(*over, [](PointerHandler& h) { h.OnPointerEnter(); });
}

void UiPresenter::Wheel(float amount) {
    // Looks for the topmost element under the pointer that has an interactable scroll view on
    // itself or an ancestor. Elements without one are passed over, so here, unlike in HitControl,
    // a covering element does not end the search.
    layout_.Build(engine_, screen_);
    const auto& nodes = layout_.nodes();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        GameObject* o = it->object.get();
        if (!o || !it->Contains(pointer_)) continue;
        for (Transform* t = &o->transform(); t; t = t->parent()) {
            if (auto* view = t->gameObject().GetComponent<ScrollRect>(); view && view->IsInteractable()) {
                view->ScrollBy({0, -amount * kWheelStep});  // wheel down shows what lies further down
                return;
            }
        }
    }
}

// The common action for a mouse release and for Return or the pad. The input field case serves the
// keyboard path, since PointerDown focuses fields directly and never stores them in pressed_.
void UiPresenter::Activate(Selectable* control) {
    if (!control) return;
    if (auto* button = dynamic_cast<Button*>(control)) {
        button->Press();
    } else if (auto* toggle = dynamic_cast<Toggle*>(control)) {
        toggle->Press();
    } else if (auto* dropdown = dynamic_cast<Dropdown*>(control)) {
        if (!dropdown->IsInteractable()) return;
        if (openDropdown_.get() == dropdown) {
            CloseDropdown();
        } else {
            openDropdown_ = dropdown;
            // The keyboard highlight starts at the current choice, so Return straight after
            // opening keeps the value.
            dropdownHighlight_ = dropdown->value();
        }
    } else if (auto* field = dynamic_cast<InputField*>(control)) {
        if (field->Focus()) {
            focused_ = field;
            SDL_StartTextInput();
        }
    }
}

// Steps through the navigable controls in drawing order and wraps at both ends. If there are none,
// navigated_ stays as it is.
void UiPresenter::NavigateInOrder(int step) {
    layout_.Build(engine_, screen_);
    std::vector<Selectable*> order;
    for (const auto& node : layout_.nodes())
        if (GameObject* o = node.object.get())
            if (Selectable* s = ControlOn(*o);
                Navigable(s) && std::find(order.begin(), order.end(), s) == order.end())
                order.push_back(s);
    if (order.empty()) return;
    auto at = std::find(order.begin(), order.end(), navigated_.get());
    // With nothing chosen yet, the start index is picked so that one step lands on an end: -1 + 1
    // gives the first control, and 0 - 1 wraps to the last.
    int index = at == order.end() ? (step > 0 ? -1 : 0) : static_cast<int>(at - order.begin());
    int count = static_cast<int>(order.size());
    // The remainder of a negative number is negative in C++, so count is added before the second
    // remainder. With 5 controls, -1 becomes 4.
    navigated_ = order[((index + step) % count + count) % count];
}

// Moves the choice to the best control in the given direction on the screen. If the current one is
// gone or no longer navigable, it starts again from the first control instead.
void UiPresenter::Navigate(Direction direction) {
    layout_.Build(engine_, screen_);
    const UiLayout::Node* current = navigated_ ? layout_.Find(&navigated_->gameObject()) : nullptr;
    if (!current || !Navigable(navigated_.get())) {
        navigated_.reset();
        NavigateInOrder(1);
        return;
    }
    Rect from = current->ScreenBounds();
    Vector2 origin = from.center();
    Vector2 dir = direction == Direction::Up     ? Vector2{0, -1}
                  : direction == Direction::Down ? Vector2{0, 1}
                  : direction == Direction::Left ? Vector2{-1, 0}
                                                 : Vector2{1, 0};
    Selectable* best = nullptr;
    float bestScore = FLT_MAX;
    for (const auto& node : layout_.nodes()) {
        GameObject* o = node.object.get();
        Selectable* s = o ? ControlOn(*o) : nullptr;
        if (!Navigable(s) || s == navigated_.get()) continue;
        Vector2 d = node.ScreenBounds().center() - origin;
        // along is the distance in the wanted direction and across the sideways offset. Controls
        // level with the current one or behind it, within 1 pixel, are no candidates; if none is
        // left the choice stays put, without wrapping.
        float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1) continue;
        float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // A control 100 pixels ahead and 30 to the side scores 160, so one 150 pixels straight
        // ahead is chosen over it.
        float score = along + 2 * across;  // prefer what lies straight ahead
        if (score < bestScore) bestScore = score, best = s;
    }
    if (best) navigated_ = best;
}

// Returns true when the UI used the key. The order sets who gets it first: a field being edited,
// then an open dropdown, then Tab, then the chosen control.
bool UiPresenter::KeyDown(const SDL_KeyboardEvent& key) {
    SDL_Scancode code = key.keysym.scancode;
    if (keyboardCaptured()) {
        // Only editing keys are handled here; the characters themselves arrive as SDL_TEXTINPUT
        // events.
        if (code == SDL_SCANCODE_BACKSPACE) focused_->Backspace();
        if (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER || code == SDL_SCANCODE_ESCAPE ||
            code == SDL_SCANCODE_TAB)
            EndEditing();
        return true;  // typing never drives the car
    }
    if (Dropdown* dd = openDropdown_.get()) {
        int count = static_cast<int>(dd->options.size());
        if (code == SDL_SCANCODE_UP || code == SDL_SCANCODE_DOWN) {
            if (count > 0)
                dropdownHighlight_ = (dropdownHighlight_ + (code == SDL_SCANCODE_UP ? count - 1 : 1)) % count;
            return true;
        }
        if (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) {
            dd->Select(dropdownHighlight_);
            CloseDropdown();
            return true;
        }
        if (code == SDL_SCANCODE_ESCAPE) {
            CloseDropdown();
            return true;
        }
    }
    if (code == SDL_SCANCODE_TAB) {
        NavigateInOrder((key.keysym.mod & KMOD_SHIFT) ? -1 : 1);
        return true;
    }
    if (!navigated_ || !Navigable(navigated_.get()))
        return false;  // the arrows drive until Tab picks a control
    switch (code) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            Activate(navigated_.get());
            return true;
        case SDL_SCANCODE_UP:
            Navigate(Direction::Up);
            return true;
        case SDL_SCANCODE_DOWN:
            Navigate(Direction::Down);
            return true;
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_RIGHT:
            // On a slider, left and right change the value instead of moving the choice; up and
            // down still leave it.
            if (auto* slider = dynamic_cast<Slider*>(navigated_.get())) {
                // A tenth of the range per press, but at least 1 for whole numbers: a 0 to 5
                // slider would otherwise step by 0.5, which is no whole number.
                float step =
                    std::max((slider->maxValue - slider->minValue) * 0.1f, slider->wholeNumbers ? 1.f : 0.f);
                slider->Drag(slider->value() + (code == SDL_SCANCODE_LEFT ? -step : step));
            } else {
                Navigate(code == SDL_SCANCODE_LEFT ? Direction::Left : Direction::Right);
            }
            return true;
        default:
            return false;
    }
}

// Translates pad buttons into the matching keys so that both devices share KeyDown's rules.
// Returning false leaves the button to the game.
bool UiPresenter::PadButton(SDL_GameControllerButton button) {
    auto asKey = [&](SDL_Scancode code) {
        // The event is zeroed so that no modifier such as Shift appears to be held.
        SDL_KeyboardEvent key{};
        key.keysym.scancode = code;
        return KeyDown(key);
    };
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: {
            // The first press of the pad only picks a control, whatever the direction. If there is
            // nothing to pick, the press goes to the game.
            if (!navigated_ && !openDropdown_) {
                NavigateInOrder(1);
                return navigated_ != nullptr;
            }
            SDL_Scancode code = button == SDL_CONTROLLER_BUTTON_DPAD_UP     ? SDL_SCANCODE_UP
                                : button == SDL_CONTROLLER_BUTTON_DPAD_DOWN ? SDL_SCANCODE_DOWN
                                : button == SDL_CONTROLLER_BUTTON_DPAD_LEFT ? SDL_SCANCODE_LEFT
                                                                            : SDL_SCANCODE_RIGHT;
            return asKey(code);
        }
        case SDL_CONTROLLER_BUTTON_A:
            if (!openDropdown_ && (!navigated_ || !Navigable(navigated_.get()))) return false;  // handbrake
            return asKey(SDL_SCANCODE_RETURN);
        case SDL_CONTROLLER_BUTTON_B:
            if (openDropdown_) return asKey(SDL_SCANCODE_ESCAPE);
            if (!navigated_) return false;  // horn
            navigated_.reset();
            return true;
        default:
            return false;
    }
}

// Returns true if the UI consumed the event and the game should not act on it.
bool UiPresenter::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) return false;
            PointerDown({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            return pointerOverUi_;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) return false;
            PointerUp({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            return false;  // the release always reaches the game, so nothing stays held
        case SDL_MOUSEMOTION:
            PointerMove({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            // Motion is withheld from the game only during a slider or scroll view drag; hovering
            // and drags sent to pointer handlers let it through.
            return draggedSlider_ || draggedView_;
        case SDL_MOUSEWHEEL:
            // preciseY carries fractions of a notch from smooth-scrolling devices; the
            // whole-number field is used when it is 0.
            Wheel(event.wheel.preciseY != 0 ? event.wheel.preciseY : static_cast<float>(event.wheel.y));
            return false;
        case SDL_TEXTINPUT:
            if (!keyboardCaptured()) return false;
            focused_->TypeText(event.text.text);
            return true;
        case SDL_KEYDOWN:
            return KeyDown(event.key);
        case SDL_CONTROLLERBUTTONDOWN:
            return PadButton(static_cast<SDL_GameControllerButton>(event.cbutton.button));
        default:
            return false;
    }
}

// ---- drawing

UiPresenter::Look UiPresenter::LookOf(const Graphic& graphic, bool* raised) const {
    if (raised) *raised = false;
    for (Transform* t = &graphic.gameObject().transform(); t; t = t->parent()) {
        Selectable* s = ControlOn(t->gameObject());
        if (!s) continue;
        Graphic* target = s->targetGraphic.get();
        if (!target) target = s->gameObject().GetComponent<Graphic>();
        if (target != &graphic) return Look::Plain;
        // A scroll view's frame is scrolled, never pressed: it keeps its plain look.
        if (dynamic_cast<ScrollRect*>(s)) return Look::Plain;
        // What is pressed stands proud; a text field lies flat.
        if (raised) *raised = !dynamic_cast<InputField*>(s) && !dynamic_cast<Slider*>(s);
        if (!s->IsInteractable()) return Look::Disabled;
        if (pressed_.get() == s) return Look::Pressed;
        if (hovered_.get() == s || navigated_.get() == s) return Look::Hovered;
        return Look::Idle;
    }
    return Look::Plain;
}

Color UiPresenter::Tint(const Graphic& graphic) const {
    switch (LookOf(graphic)) {
        case Look::Disabled:
            return {0.78f, 0.78f, 0.78f, 0.5f};
        case Look::Pressed:
            return {0.78f, 0.78f, 0.78f, 1};
        case Look::Hovered:
            return {0.92f, 0.92f, 0.92f, 1};
        default:
            return Color::White();
    }
}

namespace {

float Mix(float a, float b, float t) { return a + (b - a) * t; }

// A control's own colour in each state: lighter under the pointer, darker while held, greyed and
// faded when it cannot be used.
Color Styled(Color c, UiPresenter::Look look) {
    switch (look) {
        case UiPresenter::Look::Hovered:
            return {Mix(c.r, 1, 0.18f), Mix(c.g, 1, 0.18f), Mix(c.b, 1, 0.18f), c.a};
        case UiPresenter::Look::Pressed:
            return Scaled(c, 0.68f, 1);
        case UiPresenter::Look::Disabled: {
            float grey = (c.r + c.g + c.b) / 3;
            return {Mix(c.r, grey, 0.7f) * 0.8f, Mix(c.g, grey, 0.7f) * 0.8f, Mix(c.b, grey, 0.7f) * 0.8f,
                    c.a * 0.55f};
        }
        default:
            return c;
    }
}

// The rectangle [lo, hi] (its element's units) with rounded corners, as screen points in the clockwise
// order Dear ImGui's anti-aliased fill wants, moved by `shift` pixels.
std::vector<ImVec2> RoundedRect(const UiLayout::Node& node, Vector2 lo, Vector2 hi, float radius,
                                Vector2 shift = {}) {
    std::vector<ImVec2> points;
    float r = std::min({radius, (hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f});
    auto add = [&](Vector2 p) {
        Vector2 s = node.ToScreen(p);
        ImVec2 q{s.x + shift.x, s.y + shift.y};
        // Arcs that meet (a pill) share a point; a repeated point spoils the fill's smooth edge.
        if (!points.empty() && std::fabs(points.back().x - q.x) < 0.05f &&
            std::fabs(points.back().y - q.y) < 0.05f)
            return;
        points.push_back(q);
    };
    if (r <= 0.01f) {
        for (Vector2 p : {lo, Vector2{lo.x, hi.y}, hi, Vector2{hi.x, lo.y}}) add(p);
        return points;
    }
    constexpr int kSteps = 6;
    const Vector2 centres[] = {
        {lo.x + r, lo.y + r}, {lo.x + r, hi.y - r}, {hi.x - r, hi.y - r}, {hi.x - r, lo.y + r}};
    for (int corner = 0; corner < 4; ++corner) {
        float start = kPi * (1.5f - 0.5f * static_cast<float>(corner));  // lower left first, clockwise
        for (int i = 0; i <= kSteps; ++i) {
            float a = start - kPi / 2 * static_cast<float>(i) / kSteps;
            add({centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)});
        }
    }
    if (points.size() > 2 && std::fabs(points.front().x - points.back().x) < 0.05f &&
        std::fabs(points.front().y - points.back().y) < 0.05f)
        points.pop_back();
    return points;
}

void FillPolygon(ImDrawList& list, const std::vector<ImVec2>& points, ImU32 color) {
    list.AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), color);
}

}  // namespace

// A rounded plain rectangle; a control's also carries its state: a soft shadow while it stands
// proud, a gloss along its top, an outline under the pointer, and neither while it is held down.
void UiPresenter::DrawRounded(ImDrawList& list, const UiLayout::Node& node, Vector2 lo, Vector2 hi,
                              float radius, Color color, Look look, bool raised) {
    bool control = look != Look::Plain;
    float lift = std::max(1.f, node.canvasScale * 4);
    if (raised && look != Look::Pressed && look != Look::Disabled && color.a > 0.9f)
        FillPolygon(list, RoundedRect(node, lo, hi, radius, {0, lift}),
                    ToImColor({0, 0, 0, 0.35f * color.a}));
    std::vector<ImVec2> shape = RoundedRect(node, lo, hi, radius);
    FillPolygon(list, shape, ToImColor(color));
    if (raised && look != Look::Pressed) {
        Vector2 top{lo.x, lo.y + (hi.y - lo.y) * 0.5f};
        FillPolygon(list, RoundedRect(node, top, hi, radius), ToImColor({1, 1, 1, 0.09f * color.a}));
    }
    float edge = std::max(1.f, node.canvasScale * 2.5f);
    if (look == Look::Hovered)
        list.AddPolyline(shape.data(), static_cast<int>(shape.size()), ToImColor({1, 1, 1, 0.85f * color.a}),
                         ImDrawFlags_Closed, edge);
    else if (!control && color.a > 0.5f)
        list.AddPolyline(shape.data(), static_cast<int>(shape.size()), ToImColor({1, 1, 1, 0.1f * color.a}),
                         ImDrawFlags_Closed, std::max(1.f, edge * 0.5f));
}

void UiPresenter::DrawImage(ImDrawList& list, const UiLayout::Node& node, const Image& image) {
    bool raised = false;
    Look look = LookOf(image, &raised);
    Color c = Styled(image.DrawColor(), look);
    if (c.a <= 0.002f) return;
    ImU32 color = ToImColor(c);
    Vector2 size = node.size;
    float fill = image.type == Image::Type::Filled ? image.fillAmount() : 1.f;
    if (fill <= 0) return;
    if (fill >= 1 || image.fillMethod != Image::FillMethod::Radial) {
        Vector2 lo{0, 0}, hi = size;
        if (fill < 1 && image.fillMethod == Image::FillMethod::Horizontal) {
            if (image.fillOrigin == 1)
                lo.x = size.x * (1 - fill);
            else
                hi.x = size.x * fill;
        } else if (fill < 1 && image.fillMethod == Image::FillMethod::Vertical) {
            if (image.fillOrigin == 1)
                lo.y = size.y * (1 - fill);
            else
                hi.y = size.y * fill;
        }
        if (!image.sprite.empty()) {
            if (fill >= 1)
                if (char32_t glyph = engine_.platform().sprites().FindGlyph(image.sprite);
                    glyph && DrawGlyph(list, node, glyph, color))
                    return;
            if (DrawTexture(list, node, image.sprite, lo, hi, color)) return;
        }
        if (fill >= 1 && LooksRound(image.sprite)) {
            ImVec2 points[32];
            for (int i = 0; i < 32; ++i) {
                float a = 2 * kPi * static_cast<float>(i) / 32;
                points[i] =
                    Im(node.ToScreen({size.x * 0.5f * (1 + std::cos(a)), size.y * 0.5f * (1 + std::sin(a))}));
            }
            list.AddConvexPolyFilled(points, 32, color);
            return;
        }
        if (image.cornerRadius > 0) {
            DrawRounded(list, node, lo, hi, image.cornerRadius, c, look, raised);
            return;
        }
        list.AddQuadFilled(Im(node.ToScreen(lo)), Im(node.ToScreen({lo.x, hi.y})), Im(node.ToScreen(hi)),
                           Im(node.ToScreen({hi.x, lo.y})), color);
        return;
    }
    // Radial: a pie cut from the rectangle, starting at the origin edge (bottom, right, top, left).
    const float starts[] = {-kPi / 2, 0, kPi / 2, kPi};
    float start = starts[std::clamp(image.fillOrigin, 0, 3)];
    float sweep = fill * 2 * kPi * (image.fillClockwise ? -1.f : 1.f);  // y is up: clockwise is negative
    int steps = std::max(4, static_cast<int>(64 * fill));
    Vector2 center = node.ToScreen({size.x * 0.5f, size.y * 0.5f});
    Vector2 previous = node.ToScreen(EdgePoint(size, start));
    for (int i = 1; i <= steps; ++i) {
        Vector2 next = node.ToScreen(EdgePoint(size, start + sweep * static_cast<float>(i) / steps));
        list.AddTriangleFilled(Im(center), Im(previous), Im(next), color);
        previous = next;
    }
}

// The glyph's visible box is fitted into the rectangle and turned with it.
bool UiPresenter::DrawGlyph(ImDrawList& list, const UiLayout::Node& node, char32_t codepoint,
                            unsigned color) {
    // Returns false whenever no glyph could be drawn, which lets DrawImage try the texture.
    // Codepoints above 0xffff are refused because the cast would cut them off where ImWchar has 16
    // bits.
    if (!icons_ || codepoint > 0xffff) return false;
    const ImFontGlyph* g = icons_->FindGlyphNoFallback(static_cast<ImWchar>(codepoint));
    if (!g || !g->Visible) return false;
    float gw = g->X1 - g->X0, gh = g->Y1 - g->Y0;
    if (gw <= 0 || gh <= 0) return false;
    Vector2 size = node.size;
    // One factor for both axes keeps the glyph's proportions, and 0.92 leaves a small margin. A 10
    // x 20 glyph in a 40 x 40 rectangle gets min(4, 2) * 0.92 = 1.84 and is drawn 18.4 x 36.8.
    float fit = 0.92f * std::min(size.x / gw, size.y / gh);
    float cx = (g->X0 + g->X1) * 0.5f, cy = (g->Y0 + g->Y1) * 0.5f;
    auto at = [&](float x, float y) {  // glyph y grows downwards, the rectangle's upwards
        return Im(node.ToScreen({size.x * 0.5f + (x - cx) * fit, size.y * 0.5f - (y - cy) * fit}));
    };
    list.AddImageQuad(icons_->ContainerAtlas->TexID, at(g->X0, g->Y0), at(g->X1, g->Y0), at(g->X1, g->Y1),
                      at(g->X0, g->Y1), {g->U0, g->V0}, {g->U1, g->V0}, {g->U1, g->V1}, {g->U0, g->V1},
                      color);
    return true;
}

bool UiPresenter::DrawTexture(ImDrawList& list, const UiLayout::Node& node, const std::string& sprite,
                              Vector2 lo, Vector2 hi, unsigned color) {
    // The lookup may be unset, and 0 stands for no texture; in both cases the caller falls back to
    // a plain shape.
    unsigned texture = textures_ ? textures_(sprite) : 0;
    if (!texture || node.size.x <= 0 || node.size.y <= 0) return false;
    // Image rows run from the top; the rectangle's y from the bottom.
    auto uv = [&](Vector2 p) { return ImVec2{p.x / node.size.x, 1 - p.y / node.size.y}; };
    Vector2 a = lo, b{lo.x, hi.y}, c = hi, d{hi.x, lo.y};
    list.AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), Im(node.ToScreen(a)),
                      Im(node.ToScreen(b)), Im(node.ToScreen(c)), Im(node.ToScreen(d)), uv(a), uv(b), uv(c),
                      uv(d), color);
    return true;
}

// Works in two passes, since alignment needs the finished line widths and the total height: first
// the runs are split into words and wrapped, then the lines are placed and drawn. Text stays
// upright within the element's screen bounds. If caret is given, it receives the top of the
// position after the last character.
void UiPresenter::DrawText(ImDrawList& list, const UiLayout::Node& node, const Text& text, Vector2* caret) {
    ImFont* font = regular_ ? regular_ : ImGui::GetFont();
    if (!font) return;
    float alpha = CanvasGroup::EffectiveAlpha(text.gameObject());
    Color tint = Tint(text);
    const Affine2& m = node.localToCanvas;
    // The length of the map's y axis is the element's vertical scale, and it stays right when the
    // element is turned. Together with the canvas scale it converts font sizes to pixels.
    float pixelsPerUnit = node.canvasScale * std::sqrt(m.c * m.c + m.d * m.d);
    Rect bounds = node.ScreenBounds();
    float wrap = std::max(bounds.width, 1.f);

    // Starts with one line so that lines.back() is valid even for empty text.
    std::vector<TextLine> lines(1);
    auto newLine = [&] { lines.emplace_back(); };
    for (const Text::Run& run : text.Runs()) {
        float size = std::max(1.f, static_cast<float>(run.size) * pixelsPerUnit);
        ImFont* runFont = run.bold && bold_ ? bold_ : font;
        Color rc = {run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b,
                    run.color.a * alpha * tint.a};
        ImU32 color = ToImColor(rc);
        size_t pos = 0;
        while (pos < run.text.size()) {
            if (run.text[pos] == '\n') {
                newLine();
                ++pos;
                continue;
            }
            // One word with the spaces after it.
            size_t end = run.text.find_first_of(" \n", pos);
            if (end == std::string::npos) end = run.text.size();
            while (end < run.text.size() && run.text[end] == ' ') ++end;
            std::string word = run.text.substr(pos, end - pos);
            pos = end;
            float width =
                runFont->CalcTextSizeA(size, FLT_MAX, 0, word.c_str(), word.c_str() + word.size()).x;
            TextLine* line = &lines.back();
            // A word wider than the whole rectangle stays on its own line, because an empty line
            // never wraps; without that test it would leave a blank line before it. The half pixel
            // absorbs rounding in the measured widths.
            if (line->width > 0 && line->width + width > wrap + 0.5f) {
                newLine();
                line = &lines.back();
            }
            // Bold runs without a bold font are flagged here and later drawn twice, one pixel
            // apart, to look heavier.
            line->pieces.push_back({word, color, runFont, size, run.bold && !bold_, width});
            line->width += width;
            line->height = std::max(line->height, size * 1.15f);
        }
    }
    float total = 0;
    float emptyHeight = static_cast<float>(text.fontSize) * pixelsPerUnit * 1.15f;
    for (TextLine& l : lines) {
        // Blank lines, such as those from two newlines in a row, take the height of the text's
        // base font size, so they still separate the lines around them.
        if (l.height <= 0) l.height = emptyHeight;
        total += l.height;
    }
    // The alignment value counts row by row, three to a row: 5 gives column 2 and row 1, so right
    // and middle.
    int anchor = static_cast<int>(text.alignment);
    int column = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // When the text is taller than its rectangle the difference is negative: middle text then
    // sticks out equally at both ends and lower text at the top.
    float y = bounds.y + (row == 0 ? 0 : row == 1 ? (bounds.height - total) * 0.5f : bounds.height - total);
    float x = bounds.x;
    for (const TextLine& l : lines) {
        x = bounds.x + (column == 0   ? 0
                        : column == 1 ? (bounds.width - l.width) * 0.5f
                                      : bounds.width - l.width);
        for (const TextPiece& p : l.pieces) {
            // Pieces of one line share a baseline.
            float top = y + (l.height - p.size * 1.15f);
            const char* begin = p.text.c_str();
            list.AddText(p.font, p.size, {x, top}, p.color, begin, begin + p.text.size());
            if (p.fakeBold) list.AddText(p.font, p.size, {x + 1, top}, p.color, begin, begin + p.text.size());
            x += p.width;
        }
        y += l.height;
    }
    // After the loop y is the bottom of the last line, so its height is taken off again to get the
    // top.
    if (caret) *caret = {x, y - lines.back().height};
    if (caret && lines.back().pieces.empty()) caret->x = bounds.x + (column == 1 ? bounds.width * 0.5f : 0);
}

void UiPresenter::DrawSlider(ImDrawList& list, const UiLayout::Node& node, const Slider& slider) {
    // A slider that cannot be used is drawn at half opacity, on top of what its canvas groups
    // impose.
    float alpha = CanvasGroup::EffectiveAlpha(slider.gameObject()) * (slider.IsInteractable() ? 1.f : 0.5f);
    if (alpha <= 0) return;
    Vector2 size = node.size;
    float t = slider.normalizedValue();
    // The bar fills the middle 30 percent of the height, while the whole rectangle takes the
    // pointer. Bar and handle go through ToScreen and so turn with the element.
    float y0 = size.y * 0.35f, y1 = size.y * 0.65f;
    auto quad = [&](Vector2 lo, Vector2 hi, Color c) {
        list.AddQuadFilled(Im(node.ToScreen(lo)), Im(node.ToScreen({lo.x, hi.y})), Im(node.ToScreen(hi)),
                           Im(node.ToScreen({hi.x, lo.y})), ToImColor(Scaled(c, 1, alpha)));
    };
    quad({0, y0}, {size.x, y1}, kTrack);
    quad({0, y0}, {size.x * t, y1}, kFill);
    Vector2 handle = node.ToScreen({size.x * t, size.y * 0.5f});
    float radius = std::max(4.f, node.ScreenBounds().height * 0.42f);
    bool active = draggedSlider_.get() == &slider;
    list.AddCircleFilled(Im(handle), radius,
                         ToImColor(Scaled(active ? Color{0.85f, 0.9f, 1, 1} : Color::White(), 1, alpha)));
}

// Draws one element's parts from back to front: image, slider, text with caret, dropdown arrow.
// The clip rectangle is pushed and popped on the same condition, and there must be no return in
// between, or the clip would stay in force for later elements.
void UiPresenter::DrawNode(ImDrawList& list, const UiLayout::Node& node) {
    GameObject* o = node.object.get();
    if (!o) return;
    if (node.clipped)
        list.PushClipRect({node.clip.x, node.clip.y},
                          {node.clip.x + node.clip.width, node.clip.y + node.clip.height}, true);
    if (auto* image = o->GetComponent<Image>(); image && image->shown()) DrawImage(list, node, *image);
    if (auto* slider = o->GetComponent<Slider>(); slider && slider->isActiveAndEnabled())
        DrawSlider(list, node, *slider);
    if (auto* text = o->GetComponent<Text>(); text && text->shown()) {
        InputField* field = focused_.get();
        // The caret belongs to the text component that the edited field shows, which may sit on
        // another object than the field itself.
        bool caretHere = field && keyboardCaptured() && field->textComponent.get() == text;
        Vector2 caret;
        DrawText(list, node, *text, caretHere ? &caret : nullptr);
        // A blinking caret after the typed text.
        if (caretHere && (SDL_GetTicks() / 500) % 2 == 0) {
            float h = static_cast<float>(text->fontSize) * node.canvasScale;
            list.AddLine({caret.x + 1, caret.y}, {caret.x + 1, caret.y + h}, ToImColor(text->DrawColor()), 2);
        }
    }
    if (auto* dropdown = o->GetComponent<Dropdown>(); dropdown && dropdown->isActiveAndEnabled()) {
        // The arrow is placed half the dropdown's height from its right edge, in screen pixels, so
        // y + 0.6 s is the tip pointing down.
        Rect b = node.ScreenBounds();
        float s = b.height * 0.18f;
        Vector2 c{b.x + b.width - b.height * 0.5f, b.center().y};
        list.AddTriangleFilled({c.x - s, c.y - s * 0.5f}, {c.x + s, c.y - s * 0.5f}, {c.x, c.y + s * 0.6f},
                               ToImColor(Scaled(Color::White(), 1, CanvasGroup::EffectiveAlpha(*o))));
    }
    if (node.clipped) list.PopClipRect();
}

// Called after the nodes so the list covers them and is not cut by any scroll view's clip. It also
// closes the list once its dropdown is no longer laid out, interactable or filled, which keeps the
// keyboard from staying with an invisible popup.
void UiPresenter::DrawDropdownPopup(ImDrawList& list) {
    Dropdown* dd = openDropdown_.get();
    if (!dd) return;
    const UiLayout::Node* node = layout_.Find(&dd->gameObject());
    if (!node || !dd->IsInteractable() || dd->options.empty()) {
        CloseDropdown();
        return;
    }
    ImFont* font = regular_ ? regular_ : ImGui::GetFont();
    int count = static_cast<int>(dd->options.size());
    Rect popup = DropdownPopupRect(*node, count);
    float item = popup.height / count;
    list.AddRectFilled({popup.x, popup.y}, {popup.x + popup.width, popup.y + popup.height}, ToImColor(kPopup),
                       4);
    int hoverItem = -1;
    // The item under the pointer is marked first; otherwise the one chosen with the keys.
    if (!DropdownPopupHit(pointer_, hoverItem)) hoverItem = dropdownHighlight_;
    for (int i = 0; i < count; ++i) {
        float top = popup.y + item * i;
        if (i == hoverItem)
            list.AddRectFilled({popup.x, top}, {popup.x + popup.width, top + item}, ToImColor(kHighlight), 4);
        float size = item * 0.55f;
        std::string label = (i == dd->value() ? "> " : "  ") + dd->options[i];
        list.AddText(font, size, {popup.x + item * 0.3f, top + (item - size) * 0.5f}, IM_COL32_WHITE,
                     label.c_str());
    }
}

void UiPresenter::DrawNavigationMark(ImDrawList& list) {
    Selectable* s = navigated_.get();
    if (!s) return;
    const UiLayout::Node* node = layout_.Find(&s->gameObject());
    if (!node || !Navigable(s)) return;
    auto* image = dynamic_cast<const Image*>(s->targetGraphic.get());
    float radius = image ? image->cornerRadius : 0;
    std::vector<ImVec2> points = RoundedRect(*node, {0, 0}, node->size, radius);
    list.AddPolyline(points.data(), static_cast<int>(points.size()), IM_COL32(255, 210, 40, 255),
                     ImDrawFlags_Closed, 3);
}

void UiPresenter::Draw() {
    layout_.Build(engine_, screen_);
    bool hitUi = false;
    hovered_ = draggedSlider_ || draggedView_ ? nullptr : HitControl(pointer_, hitUi);
    UpdateHover();
    if (focused_ && !keyboardCaptured()) {
        focused_.reset();  // the field ended its edit or went away
        SDL_StopTextInput();
    }
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const UiLayout::Node& node : layout_.nodes()) DrawNode(list, node);
    DrawDropdownPopup(list);
    DrawNavigationMark(list);
}

}  // namespace gx
