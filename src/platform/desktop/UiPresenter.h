#pragma once

#include <SDL.h>

#include <functional>
#include <string>

#include "platform/desktop/UiLayout.h"
#include "platform/engine/Ref.h"

struct ImFont;
struct ImDrawList;

namespace gx {

class Dropdown;
class Engine;
class Graphic;
class InputField;
class ScrollRect;
class Selectable;
class Slider;
class Text;

// Draws the widget tree of every active canvas with Dear ImGui's draw lists and lets the mouse, the
// keyboard and a gamepad operate the widgets. Every operation goes through the widget's own call
// (Button::Press, Toggle::Press, Slider::Drag, Dropdown::Select, InputField::Focus / TypeText /
// Backspace / Submit, ScrollRect::ScrollBy), the calls the script runner's steps end in, so a player
// and a script take the same path.
//
// Mouse: click buttons, toggles and dropdown entries, drag sliders and scroll views, wheel to scroll,
// click into a field to type. Keyboard: Tab / Shift+Tab walk the controls, Return operates the chosen
// one, the arrows move between controls once Tab has chosen one. Gamepad: the d-pad walks the controls,
// A operates, B lets go.
class UiPresenter {
public:
    explicit UiPresenter(Engine& engine) : engine_(engine) {}

    void SetFonts(ImFont* regular, ImFont* bold) {
        regular_ = regular;
        bold_ = bold;
    }
    // The icon font: sprite names with a glyph in the sprite atlas draw as that glyph of this font.
    void SetIconFont(ImFont* icons) { icons_ = icons; }
    // Where images of the sprite atlas become textures (the window's GL context); none draws them as
    // their colour.
    void SetTextureSource(std::function<unsigned(const std::string&)> source) {
        textures_ = std::move(source);
    }
    // Keeps every canvas's screen size equal to the window.
    void SetScreenSize(Vector2 pixels);

    // Routes one event into the widgets; true when the UI used it (the game should not see it).
    bool HandleEvent(const SDL_Event& event);
    // A text field has the keyboard.
    bool keyboardCaptured() const;
    // Whether the last pointer press landed on the UI.
    bool pointerOverUi() const { return pointerOverUi_; }

    // Draws every active canvas (between ImGui::NewFrame and ImGui::Render).
    void Draw();

    // How a graphic is drawn: Plain unless it is a control's own graphic, then by the control's state.
    enum class Look { Plain, Idle, Hovered, Pressed, Disabled };

private:
    enum class Direction { Up, Down, Left, Right };

    void PointerDown(Vector2 pixel);
    void PointerUp(Vector2 pixel);
    void PointerMove(Vector2 pixel);
    // Tells elements that take pointer events when the pointer comes over them and leaves.
    void UpdateHover();
    void Wheel(float amount);
    bool KeyDown(const SDL_KeyboardEvent& key);
    bool PadButton(SDL_GameControllerButton button);

    // The control a press at `pixel` reaches: the topmost graphic that takes clicks, then the first
    // control on it or above it. Null when the press misses the UI.
    Selectable* HitControl(Vector2 pixel, bool& hitUi);
    void Activate(Selectable* control);
    void Navigate(Direction direction);
    void NavigateInOrder(int step);
    void SetSliderFromPointer(Slider& slider, Vector2 pixel);
    void EndEditing();
    void CloseDropdown() { openDropdown_.reset(); }
    bool DropdownPopupHit(Vector2 pixel, int& item) const;
    Rect DropdownPopupRect(const UiLayout::Node& node, int count) const;

    void DrawNode(ImDrawList& list, const UiLayout::Node& node);
    void DrawImage(ImDrawList& list, const UiLayout::Node& node, const class Image& image);
    bool DrawGlyph(ImDrawList& list, const UiLayout::Node& node, char32_t codepoint, unsigned color);
    bool DrawTexture(ImDrawList& list, const UiLayout::Node& node, const std::string& sprite, Vector2 lo,
                     Vector2 hi, unsigned color);
    void DrawText(ImDrawList& list, const UiLayout::Node& node, const Text& text, Vector2* caret);
    void DrawSlider(ImDrawList& list, const UiLayout::Node& node, const Slider& slider);
    void DrawDropdownPopup(ImDrawList& list);
    void DrawNavigationMark(ImDrawList& list);
    // `raised`, when given, tells whether the control stands proud (buttons, toggles, dropdowns).
    Look LookOf(const Graphic& graphic, bool* raised = nullptr) const;
    // Multiplies a control's text by its state (disabled, pressed, hovered).
    Color Tint(const Graphic& graphic) const;
    void DrawRounded(ImDrawList& list, const UiLayout::Node& node, Vector2 lo, Vector2 hi, float radius,
                     Color color, Look look, bool raised);

    Engine& engine_;
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
    ImFont* icons_ = nullptr;
    std::function<unsigned(const std::string&)> textures_;
    Vector2 screen_{1280, 720};
    UiLayout layout_;
    Vector2 pointer_;
    bool pointerOverUi_ = false;
    Ref<Selectable> pressed_;
    Ref<Selectable> hovered_;
    Ref<Slider> draggedSlider_;
    Ref<ScrollRect> draggedView_;
    Ref<GameObject> hoverTarget_;    // the element taking pointer events that the pointer is over
    Ref<GameObject> pointerTarget_;  // an element taking raw pointer events (drag surfaces, held buttons)
    float pointerScale_ = 1;
    Ref<InputField> focused_;
    Ref<Dropdown> openDropdown_;
    int dropdownHighlight_ = -1;
    Ref<Selectable> navigated_;
};

}  // namespace gx
