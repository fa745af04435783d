/*
 * Steps a label through a list of texts and raises an event on each click. Enabling goes back to
 * the first text and raises the event too, so listeners hear of the reset.
 */
#include "game/widgets/UIChangeTextOnClickButton.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace gx {

void UIChangeTextOnClickButton::OnCreate() {
    button = GetComponentInChildren<Button>(true);
    buttonTxt = GetComponentInChildren<Text>(true);
}

void UIChangeTextOnClickButton::OnFirstFrame() {
    if (Button* b = button.get()) b->onClick.Set(this, &UIChangeTextOnClickButton::OnClickButton);
}

void UIChangeTextOnClickButton::OnEnable() {
    typeIndex = 0;
    ShowCurrent();
    OnClickedButtonEvent.Raise();
}

void UIChangeTextOnClickButton::OnClickButton() {
    // Three texts give 0, 1, 2, 0; an empty list stays at 0.
    typeIndex = typeIndex + 1 >= static_cast<int>(texts.size()) ? 0 : typeIndex + 1;
    ShowCurrent();
    OnClickedButtonEvent.Raise();
}

void UIChangeTextOnClickButton::ShowCurrent() {
    Text* label = buttonTxt.get();
    // The bounds check leaves the label untouched when there are no texts.
    if (label && typeIndex < static_cast<int>(texts.size())) label->text = texts[typeIndex];
}

}  // namespace gx
