/*
 * Keeps one summary line in step with its car, frame by frame: Initialize only stores the car, and
 * OnFrame reads the rest from it and from the gameplay manager's order.
 */
#include "game/driving/GX_UI_NetworkPlayerEndScore.h"

#include <cmath>

#include "game/driving/GX_GameplayManager.h"
#include "game/driving/GX_PlayerManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace gx {

void GX_UI_NetworkPlayerEndScore::Initialize(GX_PlayerManager* scored) { player = scored; }

void GX_UI_NetworkPlayerEndScore::OnFrame() {
    GX_PlayerManager* p = player.get();
    if (!p) return;
    if (Text* name = playerName.get()) {
        name->richText = false;
        name->text = p->OwnerNickname();
    }
    // The local car's total comes from its own running count, other cars' from their two networked
    // fields; 1234.9 is shown as 1234.
    float points = p->IsMine() ? p->SubTotalPoints() : p->n_totalDriftPoints + p->n_currentDriftPoints;
    if (Text* score = playerScore.get())
        score->text = std::to_string(static_cast<long long>(std::trunc(points)));
    GX_GameplayManager* manager = GX_GameplayManager::Instance();
    if (!manager) return;
    int index = manager->IndexInOrder(p);
    if (index < 0) return;
    transform().SetSiblingIndex(index);
    if (Text* place = playerPlace.get()) place->text = std::to_string(index + 1);
}

}  // namespace gx
