#pragma once

#include "platform/engine/Math.h"

namespace gx {

// How far a pose may stray from what the other clients predict (the last sent pose moved on by its
// velocity; the rotation held) before they need a fresh update.
struct PoseTolerance {
    float position = 0.2f;  // metres
    float rotationDegrees = 1.5f;
    float velocity = 1.5f;  // m/s; the position tolerance is what shows
};

inline bool PosePredicted(Vector3 sentPosition, Quaternion sentRotation, Vector3 sentVelocity, float elapsed,
                          Vector3 position, Quaternion rotation, Vector3 velocity,
                          const PoseTolerance& tolerance = {}) {
    return Vector3::Distance(sentPosition + sentVelocity * elapsed, position) <= tolerance.position &&
           Vector3::Distance(sentVelocity, velocity) <= tolerance.velocity &&
           Quaternion::Angle(sentRotation, rotation) <= tolerance.rotationDegrees;
}

}  // namespace gx
