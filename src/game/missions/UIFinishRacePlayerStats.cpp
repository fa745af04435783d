/*
 * Fills one row of the results list and tints its box. The two setters share no state, so either
 * may run first or alone, and an unset label or a missing Image is skipped.
 */
#include "game/missions/UIFinishRacePlayerStats.h"

#include "game/missions/MissionClock.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gx {

void UIFinishRacePlayerStats::SetPlayerStats(int position, const std::string& name, float finishTime) {
    if (Text* t = playerPositionTxt.get()) t->text = "\t" + std::to_string(position);
    if (Text* t = playerNameTxt.get()) {
        t->richText = false;  // a name is shown as typed
        t->text = "\t" + name;
    }
    if (Text* t = playerFinishTimeTxt.get())
        t->text = "\t" + MissionClock::ConvertFloatTimeToStringFormat(finishTime);
}

void UIFinishRacePlayerStats::SetBoxBackground(int position, bool isLocalPlayer) {
    auto* box = GetComponent<Image>();
    if (!box) return;
    constexpr float kAlpha = 150.f / 255;
    // The local player's colour wins over the striping. Among the others, places 1 and 3 are grey,
    // 2 and 4 black.
    if (isLocalPlayer)
        box->color = {0, 1, 124.f / 255, kAlpha};
    else if (position % 2 == 1)
        box->color = {135.f / 255, 135.f / 255, 135.f / 255, kAlpha};
    else
        box->color = {0, 0, 0, kAlpha};
}

}  // namespace gx
