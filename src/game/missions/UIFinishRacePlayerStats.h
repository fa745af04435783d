#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class Text;

// One row of the race result list: place, name and finishing time, on a background that tells the
// local player's row from the others.
class UIFinishRacePlayerStats : public Component {
public:
    Ref<Text> playerPositionTxt;
    Ref<Text> playerNameTxt;
    Ref<Text> playerFinishTimeTxt;

    void SetPlayerStats(int position, const std::string& name, float finishTime);
    void SetBoxBackground(int position, bool isLocalPlayer);
};

}  // namespace gx
