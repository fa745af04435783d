#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace gx {

class GameObject;
class Image;
class Text;

// "12,500": a whole number with thousands separators.
std::string GroupedNumber(long long value);

// The mission success window: shows the prize and holds the next-mission button back for a moment,
// so a tap meant for the driving controls does not skip the result.
class SuccessWindow : public Component {
public:
    static constexpr float kNextButtonDelay = 3;

    Ref<GameObject> buttonNext;
    Ref<GameObject> textCoin;  // carries the prize label

protected:
    void OnEnable() override;

private:
    Routine ShowNextLater();
};

// A row of stars in the success window; each slot has an empty star (child 0) and a filled one
// (child 1). Nothing is shown until OpenStars runs.
class UILevelCompletedStars : public Component {
public:
    std::vector<Ref<GameObject>> stars;

    // Pops the slots in one after the other: the first `number` filled, the rest empty.
    Routine OpenStars(int number, float duration);

protected:
    void OnCreate() override;
};

// A count-in label: counts down from `time` by `rate` a second, then hides itself and starts the
// mission. The driving HUD has its own count-in, so scenes start this one only where they want it.
class StartingCountdown : public Component {
public:
    Ref<Text> text;
    float time = 3;
    float rate = 1;

    Routine Count();
};

}  // namespace gx
