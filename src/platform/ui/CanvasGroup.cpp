/*
 * Combines the canvas groups on an object and its ancestors into one alpha, one interaction answer
 * or one click-through group. Each query hands ForEachGroup a callback, whose return value says
 * whether the upward walk goes on.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace gx {
namespace {

// Calls `f` for each enabled group from `object` upwards, stopping after one that ignores its parents
// or when `f` returns false.
template <class F>
void ForEachGroup(const GameObject& object, F&& f) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            // A disabled group is skipped entirely, so its ignoreParentGroups has no effect
            // either.
            if (!g->enabled()) continue;
            if (!f(*g)) return;
            // Recorded rather than acted on, so other groups on the same object still count.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        a *= Clamp01(g.alpha);
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Plain assignment is enough, because the first false ends the walk.
        allowed = g.interactable;
        return allowed;
    });
    return allowed;
}

const CanvasGroup* CanvasGroup::ClickThroughGroup(const GameObject& object) {
    const CanvasGroup* found = nullptr;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        if (!g.blocksRaycasts) found = &g;
        return found == nullptr;
    });
    return found;
}

}  // namespace gx
