#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class GameObject;
class GX_PlayerManager;
class Image;
class Text;

// One line of the live score list while driving: the player's place, name and banked drift points,
// green for the local player, red once the car has left the match. Lines keep the order of the
// gameplay manager's player list.
class GX_UI_NetworkPlayerScore : public Component {
public:
    Ref<GX_PlayerManager> player;
    Ref<Text> playerPlace;
    Ref<Text> playerName;
    Ref<Text> playerScore;
    Ref<GameObject> car;
    Ref<Text> textYazi;  // the name text on the car itself
    Ref<Image> background;
    Color backgroundColor;

    void Initialize(GX_PlayerManager* scored);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace gx
