/*
 * Runs a number label from 0 up to its value, then marks the slide above it as ended and disables
 * itself; a separate component fades a canvas group in. GetNumber must come before Count, because
 * it stores the value to reach and resets the label. With originalValue still 0, the count would
 * end on its first frame showing "0".
 */
#include "game/widgets/GX_CountAnimation.h"

#include <cmath>
#include <cstdlib>

#include "game/widgets/GX_ButtonSlideAnimation.h"
#include "platform/engine/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace gx {

std::string GX_CountAnimation::FormatF0(float value) {
    long long rounded = std::llround(static_cast<double>(value));
    // Converting through an integer avoids the six decimals std::to_string gives a float.
    return std::to_string(rounded);
}

float GX_CountAnimation::ParseNumber(const std::string& text) {
    std::string cleaned;
    // Separators are dropped first because strtof would stop at them: "12,500" must read as 12500,
    // not 12.
    for (char c : text)
        if (c != ',' && c != ' ') cleaned += c;
    char* end = nullptr;
    float v = std::strtof(cleaned.c_str(), &end);
    return end == cleaned.c_str() ? 0.f : v;
}

void GX_CountAnimation::OnCreate() { label_ = GetComponent<Text>(); }

void GX_CountAnimation::GetNumber() {
    Text* label = label_.get();
    if (!label) return;
    originalText = label->text;
    originalValue = ParseNumber(label->text);
    label->text.assign(1, '0');  // assigning a literal trips a false -Wrestrict in GCC 12
}

void GX_CountAnimation::OnFrame() {
    if (!actNow || endedAnimation) return;
    Text* label = label_.get();
    // Climbs 15000 per real second, so a prize of 30000 takes two seconds.
    targetValue = MoveTowards(targetValue, originalValue, 15000.f * engine().time.unscaledDeltaTime);
    if (label) label->text = FormatF0(targetValue);
    // A value of zero or below passes this test straight away and is shown at once.
    if (originalValue - targetValue > 0.05f) return;
    if (label) label->text = FormatF0(originalValue);
    if (auto* slide = gameObject().GetComponentInParent<GX_ButtonSlideAnimation>())
        slide->endedAnimation = true;
    endedAnimation = true;
    SetEnabled(false);
}

void GX_UIFade::OnCreate() {
    if (!canvasGroup) canvasGroup = GetComponent<CanvasGroup>();
}

void GX_UIFade::OnEnable() {
    if (CanvasGroup* g = canvasGroup.get()) g->alpha = 0;
    timer_ = 1;
}

void GX_UIFade::OnFrame() {
    CanvasGroup* g = canvasGroup.get();
    if (!g || timer_ <= 0) return;
    float dt = engine().time.deltaTime;
    timer_ -= dt;
    // Closes a share of the remaining gap, a tenth of it for a 0.02 s frame. This slows towards 1
    // without quite arriving, so the end of the timer sets full opacity.
    g->alpha += (1.f - g->alpha) * Clamp(dt * 5.f, 0.f, 1.f);
    if (timer_ <= 0) g->alpha = 1;
}

}  // namespace gx
