#pragma once

namespace gx {

class Engine;

// Gives the vehicle package the game's collision rules per mission mode: in free drive, checkpoint
// runs and parking, the first touch of a building fails the mission; in a chase every touch of the
// fleeing car (tagged "ChaseAI") is a hit on it. Safe to call more than once.
void InstallVehicleMissionInteractions(Engine& engine);

}  // namespace gx
