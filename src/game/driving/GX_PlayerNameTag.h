#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace gx {

class CanvasGroup;
class GX_PlayerManager;
class Text;

// A player's name on the screen over their car: follows the car's projected position, fully shown
// up to 40 m and faded out by 50 m; parked below the screen while the car is behind the camera. It
// goes away with the car.
class GX_PlayerNameTag : public Component {
public:
    static constexpr float kHiddenY = -5000;

    Ref<GX_PlayerManager> player;
    Vector3 offset{0, 2.7f, 0};
    Ref<CanvasGroup> cGroup;
    Ref<Text> playerName;

    void Initialize(GX_PlayerManager* car);
    // Opacity for a car at that distance in front of the camera.
    static float AlphaAt(float depth);

protected:
    void OnAfterFrame() override;

private:
    bool hadPlayer_ = false;
};

}  // namespace gx
