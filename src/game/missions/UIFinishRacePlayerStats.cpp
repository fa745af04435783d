#include "game/missions/UIFinishRacePlayerStats.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gx {

std::string UIFinishRacePlayerStats::FormatTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    long long minutes = static_cast<long long>(seconds / 60);
    int whole = static_cast<int>(std::fmod(seconds, 60.f));
    int hundredths = static_cast<int>(std::fmod(seconds * 100, 100.f));
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02d:%02d", minutes, whole, hundredths);
    return text;
}

void UIFinishRacePlayerStats::SetPlayerStats(int position, const std::string& name, float finishTime) {
    if (Text* t = playerPositionTxt.get()) t->text = "\t" + std::to_string(position);
    if (Text* t = playerNameTxt.get()) {
        t->richText = false;  // a name is shown as typed
        t->text = "\t" + name;
    }
    if (Text* t = playerFinishTimeTxt.get()) t->text = "\t" + FormatTime(finishTime);
}

void UIFinishRacePlayerStats::SetBoxBackground(int position, bool isLocalPlayer) {
    auto* box = GetComponent<Image>();
    if (!box) return;
    constexpr float kAlpha = 150.f / 255;
    if (isLocalPlayer)
        box->color = {0, 1, 124.f / 255, kAlpha};
    else if (position % 2 == 1)
        box->color = {135.f / 255, 135.f / 255, 135.f / 255, kAlpha};
    else
        box->color = {0, 0, 0, kAlpha};
}

}  // namespace gx
