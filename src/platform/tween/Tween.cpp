/*
 * Builds the state of each kind of tween and hands it to the engine's TweenSystem, which runs it.
 * The value tweens go through Start, which wraps a getter and a setter into the capture and apply
 * callbacks; a delayed call has neither and carries only an action. The setters receive values
 * that are already eased and mixed. The returned handle can still change the settings, since the
 * system does not move a tween in the frame it was added.
 */
#include "platform/tween/Tween.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace gx {
namespace {

// Exact at the ends; eased values past 0..1 (the Back curves) overshoot as they should.
float Mix(float a, float b, float t) { return t == 1 ? b : a + (b - a) * t; }
Vector2 Mix(Vector2 a, Vector2 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)}; }
Vector3 Mix(Vector3 a, Vector3 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)}; }
gx::Color Mix(gx::Color a, gx::Color b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

// A tween of one value of type V read by `get` and written by `set`.
template <class V>
TweenHandle Start(Engine& engine, Object* target, std::function<V()> get, std::function<void(V)> set, V to,
                  float duration) {
    auto tween = std::make_shared<TweenState>();
    tween->target = target;
    // Kept apart from the reference so that a tween that never had a target can be told from one
    // whose target has been destroyed. The first runs to its end, the second is dropped.
    tween->hasTarget = target != nullptr;
    tween->duration = duration;
    // Shared by both callbacks: capture fills it when the tween begins and apply reads it on every
    // step. Copies of the callbacks still refer to this one value.
    auto from = std::make_shared<V>();
    tween->capture = [get, from] { *from = get(); };
    // Progress 0 returns the captured value untouched. An overshooting curve passes through Mix:
    // from 2 to 10 at 1.1 gives 10.8.
    tween->apply = [set, from, to](float t) { set(t == 0 ? *from : Mix(*from, to, t)); };
    return engine.System<TweenSystem>().Add(std::move(tween));
}

// Returns true when the target is null, so callers can leave with an empty handle, on which every
// later call does nothing.
bool Missing(const void* target, const char* what) {
    if (target) return false;
    Log::Warning("tween not started: no ", what);
    return true;
}

}  // namespace

TweenHandle Tween::Scale(Transform* target, Vector3 to, float duration) {
    if (Missing(target, "transform to scale")) return {};
    // The tween is tied to the GameObject, not to the transform, so KillAll finds it only when
    // given the GameObject. The callbacks keep a plain pointer to the transform and rely on the
    // system checking the target before each step.
    GameObject& o = target->gameObject();
    return Start<Vector3>(
        o.engine(), &o, [target] { return target->localScale(); },
        [target](Vector3 v) { target->SetLocalScale(v); }, to, duration);
}

TweenHandle Tween::Scale(RectTransform* target, Vector3 to, float duration) {
    if (Missing(target, "rectangle to scale")) return {};
    // Goes through the transform, so this tween also belongs to the GameObject, while Move below
    // belongs to the RectTransform itself. KillAll on the rectangle stops a Move but not a Scale.
    return Scale(&target->transform(), to, duration);
}

TweenHandle Tween::Move(RectTransform* target, Vector2 to, float duration) {
    if (Missing(target, "rectangle to move")) return {};
    return Start<Vector2>(
        target->engine(), target, [target] { return target->anchoredPosition; },
        [target](Vector2 v) { target->anchoredPosition = v; }, to, duration);
}

TweenHandle Tween::MoveLocal(Transform* target, Vector3 to, float duration) {
    if (Missing(target, "transform to move")) return {};
    GameObject& o = target->gameObject();
    return Start<Vector3>(
        o.engine(), &o, [target] { return target->localPosition(); },
        [target](Vector3 v) { target->SetLocalPosition(v); }, to, duration);
}

TweenHandle Tween::Fade(Graphic* target, float alpha, float duration) {
    if (Missing(target, "graphic to fade")) return {};
    return Start<float>(
        target->engine(), target, [target] { return target->color.a; },
        [target](float a) { target->color.a = a; }, alpha, duration);
}

TweenHandle Tween::Fade(CanvasGroup* target, float alpha, float duration) {
    if (Missing(target, "canvas group to fade")) return {};
    return Start<float>(
        target->engine(), target, [target] { return target->alpha; },
        [target](float a) { target->alpha = a; }, alpha, duration);
}

TweenHandle Tween::Color(Graphic* target, gx::Color to, float duration) {
    if (Missing(target, "graphic to tint")) return {};
    // Writes all four channels, alpha included. If a Fade steps on the same graphic in the same
    // frame, the one later in the system's list decides the alpha.
    return Start<gx::Color>(
        target->engine(), target, [target] { return target->color; },
        [target](gx::Color c) { target->color = c; }, to, duration);
}

TweenHandle Tween::Fill(Image* target, float amount, float duration) {
    if (Missing(target, "image to fill")) return {};
    return Start<float>(
        target->engine(), target, [target] { return target->fillAmount(); },
        [target](float v) { target->SetFillAmount(v); }, amount, duration);
}

TweenHandle Tween::Value(Engine& engine, Object* owner, std::function<float()> getter,
                         std::function<void(float)> setter, float to, float duration) {
    // Calling an empty std::function throws, so both are checked here rather than in the middle of
    // an update. A null owner is allowed; whatever the two functions refer to must then stay valid
    // until the tween ends.
    if (!getter || !setter) {
        Log::Warning("tween not started: a value tween needs a getter and a setter");
        return {};
    }
    return Start<float>(engine, owner, std::move(getter), std::move(setter), to, duration);
}

TweenHandle Tween::DelayedCall(Engine& engine, Object* owner, float delay, std::function<void()> fn) {
    auto tween = std::make_shared<TweenState>();
    tween->target = owner;
    tween->hasTarget = owner != nullptr;
    // The wait is the tween's duration, and the action runs when it completes. Looping therefore
    // stretches the wait instead of repeating the call: a delay of 2 with 3 loops calls once,
    // after 6 seconds. A delay of 0 runs on the first step after the creation frame.
    tween->duration = delay;
    tween->ease = Ease::Linear;
    tween->action = std::move(fn);
    return engine.System<TweenSystem>().Add(std::move(tween));
}

}  // namespace gx
