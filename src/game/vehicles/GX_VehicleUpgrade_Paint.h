#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class Shape;

// One painted body part: shows the car's stored body colour on material slot `index` of its
// renderer, a shade darker when the car is prepared than right after a repaint.
class GX_VehicleUpgrade_Paint : public Component {
public:
    static constexpr float kRestoredShade = 0.7f;
    static constexpr float kRepaintShade = 0.75f;

    Ref<Shape> bodyRenderer;
    int index = 0;
    Color color;  // the stored colour read last

    // Shows `newColor` (an empty colour changes nothing); when `bought` also stores it as the car's
    // body colour with its bought-colour marker, with or without a renderer.
    void UpdatePaint(Color newColor, bool bought);

protected:
    // Restores the stored colour; an empty one leaves the factory paint.
    void OnEnable() override;
};

}  // namespace gx
