#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Statics.h"

namespace gx {

class GameObject;
class Slider;
class Text;
class Transform;

// The "Dealer" scene's controller, shared by its two menus: spawns the cars the stored "MenuIndex"
// asks for (every catalogue car for the dealer, the selected car for the garage), fills the coin
// label, and opens that menu's screen a frame later, once the cars exist.
class DealerAndGarageUIHandler : public Component {
public:
    static inline StaticInstance<DealerAndGarageUIHandler> Instance;

    Ref<GameObject> dealerSpawnPoint;
    Ref<GameObject> garageSpawnPoint;
    Ref<GameObject> garageCanvas;
    Ref<GameObject> dealerCanvas;
    Ref<Text> playerCurrency;
    Ref<GameObject> carInfoPanel;  // the garage's statistics panel
    Ref<Slider> speed;
    Ref<Slider> handling;
    Ref<Slider> brake;

    std::vector<Ref<GameObject>> instantiatedPlayerCars;  // catalogue order
    int selectedPlayerCarIndex = 0;
    int garageCarIndex = 0;
    int menuIndex = 0;

    // Button: back to the "Start" scene.
    void ReturnHome();
    void ShowCurrency();
    // The listed car at `index`, or null.
    GameObject* CarAt(int index) const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    Routine StartUp();
    void CreateGarageCar();
    void CreateDealerCars();
    void Spawn(const std::string& templateName, const GameObject& at);
};

}  // namespace gx
