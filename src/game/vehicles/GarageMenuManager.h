#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class DealerAndGarageUIHandler;
class GX_ModApplier;
class GX_PlayerManager;
class GX_ShowroomCamera;
class GX_VehicleUpgrade_UpgradeManager;
class GX_VehicleUpgrade_WheelManager;
class GameObject;
class Image;
class ScrollRect;
class Transform;
class VehicleController;

// The garage: its panels, where the showroom camera looks for each, the selected car's statistics,
// and the purchases its buttons make on the one car in the scene.
class GarageMenuManager : public Component {
public:
    // Panel numbers: a panel's number is its place in `panels`.
    static constexpr int kHomePanel = 0;
    static constexpr int kBullbarPanel = 1;
    static constexpr int kWheelPanel = 2;
    static constexpr int kEnginePanel = 3;  // 3, 4 and 5, the car's tuning, open together
    static constexpr int kHandlingPanel = 4;
    static constexpr int kBrakePanel = 5;
    static constexpr int kPaintPanel = 6;
    static constexpr int kSirenPanel = 7;
    static constexpr int kExternalLightsPanel = 8;
    static constexpr int kExhaustPanel = 9;
    static constexpr int kSpoilerPanel = 10;
    static constexpr int kDecalPanel = 11;
    static constexpr int kNeonPanel = 12;

    std::vector<Ref<GameObject>> panels;
    Ref<GameObject> backButton;  // on every panel but the home panel
    Ref<ScrollRect> scrollbar;   // of the home panel's list
    Ref<GameObject> moreImage;   // the hint that the list goes on below
    Ref<GX_PlayerManager> currentCar;
    Ref<GX_ShowroomCamera> camera;

    // Camera values at start, which the panels without a focus of their own go back to.
    Ref<GameObject> defaultTarget;
    float defaultDistance = 8;
    float defaultDragSpeed = 10;

    // Buttons.
    void OpenPanel(int index);
    void OpenCloseMoreImage();
    void OnListScrolled(Vector2) { OpenCloseMoreImage(); }
    void ChangeWheels(int wheelIndex);
    // Stores `prefsKey` = 1 and takes `price` coins, in one transaction; short of coins, refuses
    // (sound 24, "NOT ENOUGH COINS") and returns false.
    bool BuyProperty(int price, const std::string& prefsKey);
    // Shows and stores an owned colour on the car's body and its spoilers.
    void PaintCar(Color color);

    // The garage car's bars, bought levels included.
    void RefreshStatistics();
    void OnPlayerCoinsChanged();

    // The one car of the garage and its parts; null when there is none.
    GameObject* Car() const;
    VehicleController* CarController() const;
    GX_ModApplier* Applier() const;
    GX_VehicleUpgrade_UpgradeManager* UpgradeManager() const;
    GX_VehicleUpgrade_WheelManager* WheelManager() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

private:
    void ApplyCameraFocus(int index);
    GameObject* FocusTarget(int index) const;

    Ref<DealerAndGarageUIHandler> handler_;
};

}  // namespace gx
