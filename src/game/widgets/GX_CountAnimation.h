#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class Text;

// Counts a number label up from 0 to its value (prize screens).
class GX_CountAnimation : public Component {
public:
    float originalValue = 0;
    float targetValue = 0;
    std::string originalText;
    bool actNow = false;
    bool endedAnimation = false;

    // Takes the label's number as the value to reach and shows "0".
    void GetNumber();
    void Count() { actNow = true; }

    // "F0": no decimals, halves away from zero.
    static std::string FormatF0(float value);
    // Digits with group separators, a sign and a decimal point; 0 when nothing reads as a number.
    static float ParseNumber(const std::string& text);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Ref<Text> label_;
};

// Fades a canvas group in over a second each time it is enabled.
class GX_UIFade : public Component {
public:
    Ref<class CanvasGroup> canvasGroup;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    float timer_ = 0;
};

}  // namespace gx
