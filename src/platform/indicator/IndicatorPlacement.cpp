#include "platform/indicator/IndicatorPlacement.h"

#include <cmath>
#include <limits>

#include "platform/engine/Camera.h"
#include "platform/engine/Transform.h"

namespace gx {

IndicatorPlacement::View IndicatorPlacement::ViewOf(const Camera& camera) {
    const Transform& t = camera.transform();
    return {t.position(), t.rotation(), camera.fieldOfView};
}

IndicatorPlacement IndicatorPlacement::Compute(const View& view, Vector3 target, Vector2 screenSize,
                                               float margin) {
    IndicatorPlacement out;
    if (!(screenSize.x > 0) || !(screenSize.y > 0)) return out;

    constexpr float kFar = std::numeric_limits<float>::infinity();
    const Vector2 half = screenSize * 0.5f;
    const Vector2 inset{std::max(half.x - margin, 0.f), std::max(half.y - margin, 0.f)};
    const Vector3 local = view.rotation.Inverse() * (target - view.position);  // x right, y up, z ahead
    const float focal = 1.f / std::tan(Clamp(view.fieldOfView, 1.f, 179.f) * kDeg2Rad * 0.5f);
    const float aspect = screenSize.x / screenSize.y;

    // Offset from the screen centre in screen units. Behind the camera the projection would mirror the
    // target, so the direction is taken from the unprojected offset instead.
    out.behind = local.z <= 0;
    float depth = out.behind ? 1.f : local.z;
    Vector2 offset{local.x / depth * focal / aspect * half.x, local.y / depth * focal * half.y};
    if (out.behind && offset.Magnitude() < 1e-4f) offset = {0, -1};  // straight behind: bottom edge

    out.onScreen = !out.behind && std::fabs(offset.x) <= inset.x && std::fabs(offset.y) <= inset.y;
    if (!out.onScreen) {
        float sx = std::fabs(offset.x) > 0 ? inset.x / std::fabs(offset.x) : kFar;
        float sy = std::fabs(offset.y) > 0 ? inset.y / std::fabs(offset.y) : kFar;
        offset = offset * std::min(sx, sy);
        out.angle = std::atan2(offset.y, offset.x) * kRad2Deg;
    }
    out.position = half + offset;
    return out;
}

}  // namespace gx
