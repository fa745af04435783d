#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace gx {

class BannerAdsNew;

// Each scene's banner switch: shown in the driving scenes "City" and "Parking", hidden in "Start"
// and "Dealer".
class ShowAd : public Component {
public:
    Ref<BannerAdsNew> reklamScript;

protected:
    void OnFirstFrame() override;
};

}  // namespace gx
