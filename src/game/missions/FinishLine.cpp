/*
 * Counts gate crossings into laps and, once the laps are used up, takes control from the player's
 * car, records its finishing place and reports the finish to the gameplay manager.
 */
#include "game/missions/FinishLine.h"

#include "game/driving/GX_GameplayManager.h"
#include "game/driving/GX_PlayerManager.h"
#include "game/driving/GX_UICanvasManager.h"
#include "game/driving/net/WireContract.h"
#include "platform/engine/GameObject.h"
#include "platform/network/NetworkView.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehiclePackage.h"

namespace gx {

void FinishLine::ShowLaps(int lap) {
    GX_UICanvasManager* hud = GX_UICanvasManager::Instance();
    if (Text* text = hud ? hud->raceMode_LapTxt.get() : nullptr)
        text->text = "   " + std::to_string(lap) + "/" + std::to_string(totalLap);
}

void FinishLine::OnPassedFinishLine(GX_PlayerManager* player) {
    if (!player) return;
    // With totalLap 1, the first crossing raises currentLap from 0 to 1 and returns; the second
    // finds 1 < 1 false and goes on to finish the race.
    if (currentLap < totalLap) {
        ++currentLap;
        ShowLaps(currentLap);
        return;
    }
    GX_GameplayManager* manager = GX_GameplayManager::Instance();
    if (!manager || player->raceCompleted) return;
    player->raceCompleted = true;
    player->playerOrder = manager->playerOrder;  // settled among the other finishers' times shortly
    VehiclePackage::SetControl(player->CarController(), false);
    ShowLaps(totalLap);
    manager->LocalPlayerFinished(player);
}

}  // namespace gx
