#pragma once

namespace gx {
class DealerAndGarageUIHandler;
class Engine;
class GameObject;
}  // namespace gx

namespace gx::content {

// The two screens of the "Dealer" scene over a shared top bar (coins, HOME) and statistics panel: the
// dealer ("Canvas/DealerCanvas") and the garage ("Canvas/GarageCanvas"), both inactive until the
// scene controller opens one.
DealerAndGarageUIHandler* BuildDealerUi(Engine& engine, GameObject* dealerSpawnPoint,
                                        GameObject* garageSpawnPoint);

}  // namespace gx::content
