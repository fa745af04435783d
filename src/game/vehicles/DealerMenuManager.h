#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class Button;
class DealerAndGarageUIHandler;
class GX_PlayerManager;
class GameObject;
class Text;

// The dealer: browses every catalogue car (wrapping round at both ends), shows its factory
// statistics and its price, and sells it for coins. A bought car becomes the driven car.
class DealerMenuManager : public Component {
public:
    Ref<GX_PlayerManager> currentCar;
    Ref<Button> buyButton;  // its child label shows the price
    // Information about the car on show: its name, the diamond price (the dealer never charges
    // diamonds) and whether the player owns it.
    Ref<Text> carName;
    Ref<Text> diamondPrice;
    Ref<GameObject> ownedMark;

    int selectedIndex() const { return selectedIndex_; }

    // Buttons.
    void SelectPrevious();
    void SelectNext();
    // Short of coins: sound 24 and "NOT ENOUGH COINS", nothing changes. An owned car is not sold
    // again. Otherwise ownership, the coins, the spent total, the bought-car counter and the
    // selection are saved in one transaction and sound 19 plays.
    void BuyCar();

    void OnPlayerCoinsChanged();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

private:
    int CarCount() const;
    void ShowCar();
    void SetBuyButton();
    void SetStatistics();
    void Refresh();

    Ref<DealerAndGarageUIHandler> handler_;
    int selectedIndex_ = 0;
};

}  // namespace gx
