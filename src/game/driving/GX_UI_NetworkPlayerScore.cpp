/*
 * Polls the car it was given and rewrites the line on each frame, so no score or name event is
 * needed. Initialize supplies the car, and OnFirstFrame must have stored the background's colour
 * before OnFrame uses it for cars that are not local.
 */
#include "game/driving/GX_UI_NetworkPlayerScore.h"

#include <cmath>

#include "game/driving/GX_GameplayManager.h"
#include "game/driving/GX_PlayerManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gx {

void GX_UI_NetworkPlayerScore::Initialize(GX_PlayerManager* scored) {
    player = scored;
    car = scored ? &scored->gameObject() : nullptr;
    textYazi = scored ? scored->playerName : Ref<Text>();
}

void GX_UI_NetworkPlayerScore::OnFirstFrame() {
    if (Image* bg = background.get()) backgroundColor = bg->color;
}

void GX_UI_NetworkPlayerScore::OnFrame() {
    GX_PlayerManager* p = player.get();
    if (!p) {
        if (Image* bg = background.get()) bg->color = {1, 0, 0, 1};  // the player has left
        return;
    }
    std::string nickname = p->OwnerNickname();
    if (Text* onCar = textYazi.get()) {
        onCar->richText = false;
        onCar->text = nickname;
    }
    if (Text* name = playerName.get()) {
        name->richText = false;
        name->text = nickname;
    }
    if (Text* score = playerScore.get())
        score->text = std::to_string(static_cast<long long>(std::trunc(p->ShownTotalPoints())));
    // Set on each frame, so the stored colour replaces whatever an earlier frame painted.
    if (Image* bg = background.get()) bg->color = p->IsMine() ? Color{0, 1, 0, 1} : backgroundColor;
    GX_GameplayManager* manager = GX_GameplayManager::Instance();
    if (!manager) return;
    int index = manager->IndexInOrder(p);
    // A car missing from the order keeps its last position and place; index 0 is shown as place 1.
    if (index < 0) return;
    transform().SetSiblingIndex(index);
    if (Text* place = playerPlace.get()) place->text = std::to_string(index + 1);
}

}  // namespace gx
