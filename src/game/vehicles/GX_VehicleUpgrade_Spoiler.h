#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class Shape;

// One selectable spoiler. With a paint slot (`index` not -1) it wears the car's body colour, unshaded.
class GX_VehicleUpgrade_Spoiler : public Component {
public:
    Ref<Shape> bodyRenderer;
    int index = -1;  // paint slot of `bodyRenderer`; -1: not paintable
    Color color;     // the stored colour read last

    // Shows `newColor` (an empty colour changes nothing); when `bought` also stores it as the car's
    // body colour, without the bought-colour marker.
    void UpdatePaint(Color newColor, bool bought);
    // Shows `newColor` without storing it; an empty colour brings back the spoiler's factory paint.
    void ShowPaint(Color newColor);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    Color factory_;
};

}  // namespace gx
