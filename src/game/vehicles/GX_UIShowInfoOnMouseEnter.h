#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace gx {

class GameObject;

// A hover tooltip: `info` (a box placed by its pivot on the element's canvas) follows the pointer
// while it is over the element, beside the pointer, or on its left where the right would leave the
// screen.
class GX_UIShowInfoOnMouseEnter : public Component, public PointerHandler {
public:
    Ref<GameObject> info;
    float offsetX = 135;
    float offsetY = -50;

    bool shown() const { return shown_; }

    void OnPointerEnter() override;
    void OnPointerExit() override;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void Show(bool shown);

    bool shown_ = false;
};

}  // namespace gx
