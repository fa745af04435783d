#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class Button;
class GarageMenuManager;
class Image;
class Text;

// A garage button for one wheel set of the selectable-wheels asset: sells it, shows "UNLOCKED" once
// it is owned (on every car), and fits it.
class GX_UIModificationWheel : public Component {
public:
    static constexpr const char* kUnlocked = "UNLOCKED";

    int wheelIndex = 0;
    Ref<Button> button;
    Ref<Text> priceLabel;   // the first label below the button
    Ref<Image> priceImage;  // the price tag: the first image from the label upwards

    // The price of the wheel's entry; 0 or less is free.
    int Price() const;
    bool Owned() const;

    void OnClick();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Ref<GarageMenuManager> Garage();

    Ref<GarageMenuManager> garage_;
};

}  // namespace gx
