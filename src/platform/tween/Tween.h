#pragma once

#include <functional>

#include "platform/engine/Math.h"
#include "platform/tween/TweenHandle.h"

namespace gx {

class CanvasGroup;
class Component;
class Engine;
class Graphic;
class Image;
class Object;
class RectTransform;
class Transform;

// Starts tweens: each animates one value of a target from where it is when the tween begins (after
// any delay) to `to` over `duration` seconds, eased OutQuad unless set otherwise. The tween ends
// silently if its target is destroyed. A null target gives an empty handle and a log line.
//
//   loadingImageFade = Tween::Fade(loadingImage, 1, 0.75f).SetEase(Ease::InOutSine).SetUpdate(true);
class Tween {
public:
    static TweenHandle Scale(Transform* target, Vector3 to, float duration);
    static TweenHandle Scale(RectTransform* target, Vector3 to, float duration);
    // The anchored position of a UI element.
    static TweenHandle Move(RectTransform* target, Vector2 to, float duration);
    static TweenHandle MoveLocal(Transform* target, Vector3 to, float duration);
    // The alpha of an image's or label's colour, or of a whole CanvasGroup.
    static TweenHandle Fade(Graphic* target, float alpha, float duration);
    static TweenHandle Fade(CanvasGroup* target, float alpha, float duration);
    static TweenHandle Color(Graphic* target, gx::Color to, float duration);
    static TweenHandle Fill(Image* target, float amount, float duration);
    // Any float through a getter and a setter; the tween lives as long as `owner` (null: until done).
    static TweenHandle Value(Engine& engine, Object* owner, std::function<float()> getter,
                             std::function<void(float)> setter, float to, float duration);
    // Calls `fn` after `delay` seconds; with an owner, only if it is still alive then.
    static TweenHandle DelayedCall(Engine& engine, Object* owner, float delay, std::function<void()> fn);
};

}  // namespace gx
