#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace gx {

class Engine;
class GameObject;
class Transform;
class Collider;
class Stream;
struct Collision;

// Behaviour attached to a GameObject. The engine calls the hooks at the moments their names say;
// nothing else should.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Marked by Destroy; freed at the end of the frame.
    bool destroying() const { return destroying_; }

    // Lower runs first in every pass; ties go by hierarchy order.
    virtual int ExecutionOrder() const { return 0; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Routines belong to this component: they stop when its object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Calls `fn` after `seconds` of scaled time, unless this component is gone by then.
    void InvokeAfter(float seconds, std::function<void()> fn);

protected:
    friend class Engine;
    friend class EngineAccess;
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstFrame() {}
    // The base per-frame hooks mark themselves idle when first called, so the frame's passes skip the
    // many components (shapes, lights, colliders) that never do anything in them. An override must
    // therefore never call these base versions.
    virtual void OnFrame() { idleHooks_ |= kIdleFrame; }
    virtual void OnAfterFrame() { idleHooks_ |= kIdleAfterFrame; }
    virtual void OnPhysicsStep() { idleHooks_ |= kIdlePhysicsStep; }
    virtual void OnCollision(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTrigger(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnQuit() {}

public:
    // Networked components write (owner) or read (copies) their state here.
    virtual void OnSerialize(Stream&) {}

private:
    friend class GameObject;
    enum : uint8_t { kIdlePhysicsStep = 1, kIdleFrame = 2, kIdleAfterFrame = 4 };
    GameObject* owner_ = nullptr;
    uint8_t idleHooks_ = 0;
    bool enabled_ = true;
    bool created_ = false;  // OnCreate has run
    bool live_ = false;     // between OnEnable and OnDisable
    bool firstFrameDone_ = false;
    bool destroying_ = false;  // marked for the end-of-frame destroy queue
    bool destroyedCalled_ = false;
    int hierarchyIndex_ = 0;
};

}  // namespace gx
