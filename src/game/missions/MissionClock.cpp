/*
 * Counts a mission's time down and ends the mission in failure at zero. Enabling the clock picks
 * the panel, label and start time of the selected mode and subscribes the countdown step; the
 * mission's started event then lets frames run that step, and either result stops it. Remaining
 * and passed time are kept apart, so bonus seconds lengthen the countdown without changing the
 * time driven.
 */
#include "game/missions/MissionClock.h"

#include <cmath>
#include <cstdio>

#include "game/missions/MissionData.h"
#include "game/missions/SPMissionManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace gx {

// For example, 83.456 s splits into 1 minute, 23 seconds and 45 hundredths, giving "01:23:45".
// Truncating keeps the parts consistent: 59.999 s reads "00:59:99", where rounding would give 60
// seconds.
std::string MissionClock::ConvertFloatTimeToStringFormat(float time) {
    double t = time;
    long long minutes = static_cast<long long>(std::trunc(t / 60));
    long long seconds = static_cast<long long>(std::trunc(std::fmod(t, 60.0)));
    // Rounded to a millionth first, so 0.5 s reads 50 hundredths whatever the float's last bit.
    double scaled = std::round(t * 100 * 1e6) / 1e6;
    long long hundredths = static_cast<long long>(std::trunc(std::fmod(scaled, 100.0)));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", minutes, seconds, hundredths);
    return buffer;
}

void MissionClock::UpdateClockText(float time, Text* label) {
    if (label) label->text = "   " + ConvertFloatTimeToStringFormat(time);
}

void MissionClock::OnCreate() {
    if (!Instance) Instance = this;
}

void MissionClock::OnDestroy() {
    Unsubscribe();
    Instance.ClearIf(this);
}

void MissionClock::OnEnable() {
    // Enabling starts from a clean state. OnDisable leaves the countdown step subscribed, so
    // without this clear a second enable would add it twice and time would run at double speed.
    OnUpdate.Clear();
    active = false;
    passedTime_ = 0;
    text_ = nullptr;
    SPMissionManager* missions = SPMissionManager::Instance.get();
    MissionData* data = missions ? missions->missionData.get() : nullptr;
    if (!data) return;
    auto mode = data->mode();
    MissionData::MissionModeData* table = data->ModeData(mode);
    if (!table) return;  // free drive (or an unknown mode) has no clock
    auto show = [](const Ref<GameObject>& panel, bool shown) {
        if (GameObject* o = panel.get()) o->SetActive(shown);
    };
    show(clockTCMPanel, mode == MissionData::GameMode::TimeCheckpoint);
    show(clockParkingModePanel, mode == MissionData::GameMode::Parking);
    show(clockChaseModePanel, mode == MissionData::GameMode::Chase);
    text_ = mode == MissionData::GameMode::TimeCheckpoint ? clockTXT_00.get()
            : mode == MissionData::GameMode::Parking      ? clockTXT_01.get()
                                                          : clockTXT_02.get();
    // A negative index such as kNoMissionLeft becomes a huge unsigned value, fails the bounds test
    // and gives a start time of 0.
    size_t index = static_cast<size_t>(data->selectedMissionIndex);
    remainingTime_ = index < table->missionStartTimes.size() ? table->missionStartTimes[index] : 0;
    UpdateClockText(remainingTime_, text_);
    OnUpdate.Subscribe(this, &MissionClock::Countdown);
    if (!subscribed_) {
        subscribed_ = true;
        SPMissionManager::OnMissionStarted.Subscribe(this, &MissionClock::Start);
        SPMissionManager::OnSuccessMission.Subscribe(this, &MissionClock::Stop);
        SPMissionManager::OnFailMission.Subscribe(this, &MissionClock::Stop);
    }
}

void MissionClock::OnDisable() { Unsubscribe(); }

void MissionClock::Unsubscribe() {
    // OnDisable and OnDestroy both come through here; the flag turns the second call into a no-op
    // and lets OnEnable subscribe again.
    if (!subscribed_) return;
    subscribed_ = false;
    SPMissionManager::OnMissionStarted.Unsubscribe(this, &MissionClock::Start);
    SPMissionManager::OnSuccessMission.Unsubscribe(this, &MissionClock::Stop);
    SPMissionManager::OnFailMission.Unsubscribe(this, &MissionClock::Stop);
}

void MissionClock::OnFrame() {
    if (active) OnUpdate.Raise();
}

void MissionClock::Countdown() {
    float dt = engine().time.deltaTime;
    remainingTime_ -= dt;
    passedTime_ += dt;
    UpdateClockText(remainingTime_, text_);
    if (remainingTime_ > 0) return;  // NaN falls through as well
    active = false;
    // The last step can overshoot: 0.010 s left minus a 0.016 s frame is -0.006. Zero replaces
    // both that value and the label text just written from it.
    remainingTime_ = 0;
    UpdateClockText(0, text_);
    OnUpdate.Clear();  // an expired clock never runs again in this scene
    if (SPMissionManager* missions = SPMissionManager::Instance.get()) missions->InvokeFail();
}

}  // namespace gx
