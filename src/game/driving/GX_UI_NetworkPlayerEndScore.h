#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class GX_PlayerManager;
class Text;

// One line of the end-of-match summary: place, name and the player's drift points.
class GX_UI_NetworkPlayerEndScore : public Component {
public:
    Ref<GX_PlayerManager> player;
    Ref<Text> playerPlace;
    Ref<Text> playerName;
    Ref<Text> playerScore;

    void Initialize(GX_PlayerManager* scored);

protected:
    void OnFrame() override;
};

}  // namespace gx
