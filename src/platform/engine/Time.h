#pragma once

#include <cstdint>

namespace gx {

// The engine clock. Scaled time stops at timeScale 0; unscaled (real) time never does.
struct Time {
    float deltaTime = 0;          // scaled; reads fixedDeltaTime inside a physics step
    float unscaledDeltaTime = 0;  // real frame time after clamping
    double time = 0;              // scaled seconds since start
    double unscaledTime = 0;      // real seconds since start
    double fixedTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;  // a longer frame (a hitch, a debugger stop) is clamped to this
    int maxPhysicsStepsPerFrame = 8;
    int64_t frameCount = 0;
    bool inPhysicsStep = false;
};

}  // namespace gx
