#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class DraggableUIElement;
class GameObject;
class Image;
class Slider;
class Text;

// The paint picker: a handle dragged over a colour-wheel picture picks a colour, a slider darkens it,
// and the buy button pays for it and paints the car the menu is showing.
class GX_UIModificationColorWheel : public Component {
public:
    static constexpr const char* kPriceFormat = "BUY - {0}";
    static constexpr int kBoughtSound = 23;
    static constexpr float kBoughtSoundStart = 1;  // seconds into the clip

    Color outputColor;  // the colour picked last
    Ref<Slider> blackBar;
    Ref<DraggableUIElement> handle;
    Ref<Image> handleMiddle;
    Ref<Image> colorWheel;
    int colorPrice = 0;
    Ref<Text> priceLabel;
    Ref<Image> priceImage;
    // The menu showing the car being customised: asked for that car.
    std::function<GameObject*()> menu;
    Ref<GameObject> currentCar;

    Color currentColor() const { return currentColor_; }
    Color selectedColor() const { return selectedColor_; }

    // Bound to the brightness slider: the picked colour scaled to the slider's brightness.
    void ChangeGrayScale();
    // Bound to the buy button. Short of coins: sound 24 and the toast. A picked colour that is the
    // car's own, or none, buys nothing. Otherwise the coins and the paint are saved together, the car
    // is repainted, sound 23 plays and the price tag hides.
    void BuyColor();
    // Puts `color` on the wheel as if picked there (the garage's paint slots use it).
    void ShowColor(Color color);
    // The picture's pixel under the handle.
    Color SampleUnderHandle() const;

protected:
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDisable() override;

private:
    void OnHandleDragged();
    void Pick(Color sample);
    // Shows the price tag exactly when the selected colour is not the car's; true when they differ.
    bool ComparePrice();
    GameObject* Car();

    Color currentColor_;
    Color selectedColor_;
    Color baseColor_;
    bool initialised_ = false;
};

}  // namespace gx
