#pragma once

namespace gx {

// A per-engine service that takes part in the frame (physics world, tweens, value watches, audio,
// renderer). Stages run in ascending Priority() order.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int Priority() const { return 0; }
    virtual void PhysicsStep(float /*fixedDeltaTime*/) {}
    virtual void DispatchPhysicsEvents() {}
    virtual void Update() {}  // after routines: tweens, value watches, audio clocks
    virtual void Render() {}  // desktop only
    virtual void OnSceneUnloading() {}
};

}  // namespace gx
