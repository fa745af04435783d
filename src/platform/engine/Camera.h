#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace gx {

// A view into the scene. The camera tagged "MainCamera" with the highest depth is the main one.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    Color backgroundColor{0.45f, 0.62f, 0.85f, 1};

    static Camera* main(Engine& engine);

    // A world point in this camera's view for a picture of that width/height ratio: x and y from 0
    // (left, bottom) to 1 (right, top), z the distance in front of the camera (negative behind it).
    Vector3 WorldToViewportPoint(Vector3 world, float aspect) const;
};

}  // namespace gx
