#pragma once

#include "platform/engine/Component.h"

namespace gx {

class GameObject;

// Fades and locks a whole UI subtree. Alphas multiply down the hierarchy; any enclosing group that is
// not interactable makes every control below it ignore presses.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;       // false lets pointer clicks pass through the subtree
    bool ignoreParentGroups = false;  // groups above this one have no say below it

    // Product of the enabled groups' alphas on and above `object`.
    static float EffectiveAlpha(const GameObject& object);
    // False when an enabled group on or above `object` is not interactable.
    static bool AllowsInteraction(const GameObject& object);
    // The first enabled group on or above `object` that lets clicks through, or null.
    static const CanvasGroup* ClickThroughGroup(const GameObject& object);
};

}  // namespace gx
