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
};

}  // namespace gx
