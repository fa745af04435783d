#pragma once

namespace gx {

class Engine;

// Gives the vehicle package the game's collision rules per mission mode: in free drive, checkpoint
// runs and parking, the first touch of a building fails the mission. Safe to call more than once.
void InstallVehicleMissionInteractions(Engine& engine);

}  // namespace gx
