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
    // Likewise the contact hooks, so contacts that last (street furniture resting on the ground)
    // are not delivered every step to objects where nothing listens.
    virtual void OnCollision(const Collision&) { idleContacts_ |= IdleContactBit(false, 0); }
    virtual void OnCollisionStay(const Collision&) { idleContacts_ |= IdleContactBit(false, 1); }
    virtual void OnCollisionExit(const Collision&) { idleContacts_ |= IdleContactBit(false, 2); }
    virtual void OnTrigger(Collider&) { idleContacts_ |= IdleContactBit(true, 0); }
    virtual void OnTriggerStay(Collider&) { idleContacts_ |= IdleContactBit(true, 1); }
    virtual void OnTriggerExit(Collider&) { idleContacts_ |= IdleContactBit(true, 2); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnQuit() {}

public:
    // Networked components write (owner) or read (copies) their state here.
    virtual void OnSerialize(Stream&) {}

private:
    friend class GameObject;
    enum : uint8_t { kIdlePhysicsStep = 1, kIdleFrame = 2, kIdleAfterFrame = 4 };
    // phase 0 enter, 1 stay, 2 exit
    static constexpr uint8_t IdleContactBit(bool trigger, int phase) {
        return static_cast<uint8_t>(1u << (phase + (trigger ? 3 : 0)));
    }
    GameObject* owner_ = nullptr;
    uint8_t idleHooks_ = 0;
    uint8_t idleContacts_ = 0;
    bool enabled_ = true;
    bool created_ = false;  // OnCreate has run
    bool live_ = false;     // between OnEnable and OnDisable
    bool firstFrameDone_ = false;
    bool destroying_ = false;  // marked for the end-of-frame destroy queue
    bool destroyedCalled_ = false;
    int hierarchyIndex_ = 0;
};

}  // namespace gx
