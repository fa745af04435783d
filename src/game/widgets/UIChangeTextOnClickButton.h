#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace gx {

class Button;
class Text;

// A button that steps through its texts on every click (the lobby's room-list filter).
class UIChangeTextOnClickButton : public Component {
public:
    std::vector<std::string> texts;
    Event<> OnClickedButtonEvent;
    Ref<Button> button;
    Ref<Text> buttonTxt;

    int TypeIndex() const { return typeIndex; }
    void OnClickButton();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnEnable() override;

private:
    void ShowCurrent();
    int typeIndex = 0;
};

// True while the pointer is held down on its control.
class UIOnPressedButton : public Component, public PointerHandler {
public:
    bool pressing = false;
    void OnPointerDown(Vector2) override { pressing = true; }
    void OnPointerUp(Vector2) override { pressing = false; }
};

}  // namespace gx
