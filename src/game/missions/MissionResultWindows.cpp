/*
 * Drives the timed parts of the mission windows: the prize and delayed button of the success
 * window, the row of stars, and a count-in that starts the mission. Each sequence is a routine
 * that waits between steps, and it looks its objects up through references after a wait because
 * they may be gone by then.
 */
#include "game/missions/MissionResultWindows.h"

#include <cmath>
#include <cstdlib>

#include "game/missions/MissionClock.h"
#include "game/missions/SPMissionManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace gx {

std::string GroupedNumber(long long value) {
    std::string digits = std::to_string(std::llabs(value));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is left: in 12500 that is before the
        // third digit, with three to go, giving "12,500". The test on i keeps 500 from starting
        // with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

// ---------------------------------------------------------------- success window

void SuccessWindow::OnEnable() {
    if (GameObject* next = buttonNext.get()) next->SetActive(false);
    SPMissionManager* missions = SPMissionManager::Instance.get();
    if (GameObject* coin = textCoin.get())
        if (Text* label = coin->GetComponent<Text>())
            label->text = GroupedNumber(missions ? missions->missionReward : 0);
    StartRoutine(ShowNextLater());
}

Routine SuccessWindow::ShowNextLater() {
    co_await WaitSeconds(kNextButtonDelay);
    if (GameObject* next = buttonNext.get()) next->SetActive(true);
}

// ---------------------------------------------------------------- stars

void UILevelCompletedStars::OnCreate() {
    for (auto& ref : stars) {
        GameObject* slot = ref.get();
        if (!slot) continue;
        for (int i = 0; i < slot->transform().childCount(); ++i)
            slot->transform().GetChild(i).gameObject().SetActive(false);
    }
}

Routine UILevelCompletedStars::OpenStars(int number, float duration) {
    for (size_t i = 0; i < stars.size(); ++i) {
        GameObject* slot = stars[i].get();
        // A slot without both star children is passed over with no pause, yet it still uses up its
        // position when filled stars are counted.
        if (!slot || slot->transform().childCount() < 2) continue;
        bool filled = static_cast<int>(i) < number;
        GameObject& shown = slot->transform().GetChild(filled ? 1 : 0).gameObject();
        shown.SetActive(true);
        if (auto* rect = shown.GetComponent<RectTransform>()) {
            Vector3 start = rect->transform().localScale();
            Ref<RectTransform> r(rect);
            // Each half of the pop takes half the duration, so with 0.4 s the star grows for 0.2 s
            // and shrinks for 0.2 s before the next slot opens. The callback holds a reference,
            // not the raw pointer, since the star may be destroyed in between.
            Tween::Scale(rect, start * 1.5f, duration / 2).OnComplete([r, start, duration] {
                if (RectTransform* back = r.get()) Tween::Scale(back, start, duration / 2);
            });
        }
        co_await WaitSeconds(duration);
    }
}

// ---------------------------------------------------------------- count-in

Routine StartingCountdown::Count() {
    co_await WaitFrames(1);
    float left = time;
    while (left > 0) {
        // Rounding up keeps 0 off the label: a time of 2.5 shows 3, 2 and 1, then ends at -0.5.
        if (Text* t = text.get()) t->text = std::to_string(static_cast<int>(std::ceil(left)));
        // The rate sets how long each number stays, so 2 gives half a second. Zero or a negative
        // rate falls back to one second, which also avoids dividing by zero.
        float step = rate > 0 ? 1 / rate : 1;
        co_await WaitSeconds(step);
        left -= 1;
    }
    gameObject().SetActive(false);
    if (SPMissionManager* missions = SPMissionManager::Instance.get()) missions->StartMission();
}

}  // namespace gx
