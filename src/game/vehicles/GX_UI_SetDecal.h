#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class GameObject;
class Text;

// The garage's button for one decal picture. A bought decal ("Decal_<index>") is owned for every car.
class GX_UI_SetDecal : public Component {
public:
    int index = 0;
    int price = 5000;
    bool purchased = false;
    Ref<GameObject> buyButton;
    Ref<Text> priceText;
    AudioClipPtr purchaseSound;

    // Puts the picture on the car's edited decal surface; offered for owned decals only.
    void SetDecal();
    // Short of coins: nothing at all. Otherwise the coins and the decal are stored together, the
    // decal is set and the purchase sound plays.
    void Buy();

protected:
    void OnEnable() override { Check(); }

private:
    void Check();
};

}  // namespace gx
