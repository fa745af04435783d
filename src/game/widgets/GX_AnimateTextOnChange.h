#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class Text;
class Animator;

// Makes a label react when its text changes: a tint (red when a number went down), a shake, and
// a fade back to the label's own colour.
class GX_AnimateTextOnChange : public Component {
public:
    bool changeColorOnChange = false;
    bool changeColorToRedOnLowerValue = false;
    bool permanent = false;
    bool shake = false;
    bool shakeOnEnable = false;
    bool shakeOnColorChange = false;
    float damageTime = 0.1f;
    float shakeRange = 20;
    Color color = Color::White();

    Color defColor;
    std::string oldText;
    Color oldColor;
    Vector3 orgPosition;
    Quaternion orgRotation;

    Ref<Animator> legacyAnimation;  // optional

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void StartShake();
    Routine Shake();
    Ref<Text> text_;
    RoutineHandle shaking_ = 0;
};

}  // namespace gx
