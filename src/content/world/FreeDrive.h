#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/input/Input.h"

namespace gx {
class RoomClient;
class Engine;
class GameObject;
class VehicleController;
struct GX_PlayerCars;
struct SelectablePlayerCars;
}  // namespace gx

namespace gx::content {

// Free drive in a single-player driving scene, standing in until the gameplay manager runs these
// scenes. Before its first frame, when the chosen mode is free drive, it spawns the player's car at the
// first spawn point (in an online room: as a network object at the player's assigned spawn point, so
// the others see it), ready to drive, puts the main camera's chase camera behind it and, offline,
// switches the traffic on. Escape goes back to the menu; in a scene without
// the HUD's horn and siren buttons, H and E work the car's horn and siren as those buttons would. It
// does nothing in a scene that has a gameplay manager, which does all of this itself.
class FreeDrive : public Component {
public:
    static constexpr const char* kSpawnPoint = "SpawnPoints/SpawnPoint 0";
    static constexpr const char* kGameplayManager = "GameplayManager";
    static constexpr const char* kTrafficSystem = "Traffic System";
    static constexpr int kPursuitPreset = 6;  // the behaviour preset of city driving

    // The first catalogue car whose template name occurs in `selectedVehicle`, else the first car;
    // null for an empty catalogue.
    static const SelectablePlayerCars* ChooseCar(const GX_PlayerCars& catalogue,
                                                 const std::string& selectedVehicle);

    VehicleController* car() const { return car_.get(); }
    // It has taken charge of the scene (free drive, offline, no gameplay manager).
    bool running() const { return running_; }

protected:
    void OnFirstFrame() override;
    static Transform* SpawnPointFor(const gx::RoomClient& room, Transform& first);
    void OnFrame() override;

private:
    bool ShouldRun();
    VehicleController* SpawnCar();
    void FollowWithCamera(GameObject& car);
    void SwitchTrafficOn();
    void ReadCarKeys(VehicleController& car);
    void BackToMenu();
    bool Pressed(Action action, bool& held);

    Ref<VehicleController> car_;
    bool running_ = false;
    bool hornHeld_ = false;
    bool sirenHeld_ = false;
    bool pauseHeld_ = false;
    bool leaving_ = false;
};

// Puts the free-drive spawner ("Free Drive") into the scene being built.
GameObject* AddFreeDrive(Engine& engine);

}  // namespace gx::content
