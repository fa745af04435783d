#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Statics.h"

namespace gx {

class GameObject;
class Text;

// The countdown of a timed mission: it starts at the mission's start time, runs from the mission
// start until success or failure, fails the mission when it reaches zero, and measures the time
// actually driven. Free drive has no clock.
class MissionClock : public Component {
public:
    static inline StaticInstance<MissionClock> Instance;

    Event<> OnUpdate;  // the countdown step of the mode, or nothing
    bool active = false;

    Ref<GameObject> clockTCMPanel;
    Ref<GameObject> clockParkingModePanel;
    Ref<GameObject> clockChaseModePanel;
    Ref<Text> clockTXT_00;  // checkpoint run
    Ref<Text> clockTXT_01;  // parking
    Ref<Text> clockTXT_02;  // chase

    float RemainingTime() const { return remainingTime_; }
    float PassedTime() const { return passedTime_; }
    void IncreaseRemainingTime(float amount) { remainingTime_ += amount; }

    // "   mm:ss:hh", the clock's own display.
    static void UpdateClockText(float time, Text* label);
    // "mm:ss:hh": minutes, seconds and hundredths, each truncated and at least two digits.
    static std::string ConvertFloatTimeToStringFormat(float time);

protected:
    // Runs after the mission components of a frame, so a checkpoint reached as the clock runs out
    // still counts.
    int ExecutionOrder() const override { return 10; }
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    void Countdown();
    void Start() { active = true; }
    void Stop() { active = false; }
    void Unsubscribe();

    Text* text_ = nullptr;
    float remainingTime_ = 0;
    float passedTime_ = 0;
    bool subscribed_ = false;
};

}  // namespace gx
