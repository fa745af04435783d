#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class Image;
class Text;

// The paint presets of the garage, in slot order: a slot's number is its "OwnedColor" index.
enum class pickedColor { Red = 0, Brown, White, Green, Blue, Pink, Black, DifferentPink, RaceYellow };

// A garage paint slot: one preset colour, owned once bought or at once when free ("UNLOCKED"), else
// showing its price. It takes no coins itself; pressing an owned slot paints the car.
class GX_UIModificationColor : public Component {
public:
    static constexpr const char* kUnlocked = "UNLOCKED";

    pickedColor _pickedColor = pickedColor::Red;
    int colorIndex = 0;  // equal to the number of _pickedColor
    int colorPrice = 0;
    bool unlocked = false;
    Ref<Text> priceLabel;
    Ref<Image> priceImage;

    static Color ColorOf(pickedColor color);
    Color color() const { return ColorOf(_pickedColor); }

    void OnClick();

protected:
    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace gx
