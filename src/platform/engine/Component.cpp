/*
 * Links a component to its owner object and the engine, and files its routines under the
 * component's id so they can be stopped together.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace gx {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
const std::string& Component::name() const { return owner_->name(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    owner_->engine().OnEnabledChanged(*this);
}

// live_ already covers enabled_ and the object's active state, since the engine recomputes it when
// either changes.
bool Component::isActiveAndEnabled() const { return live_ && !destroying_; }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner_->activeInHierarchy() || destroying_) {
        Log::Warning("routine not started: \"", owner_->name(), "\" is inactive or being destroyed");
        return 0;
    }
    return engine().routines().Start(std::move(routine), id());
}

void Component::StopRoutine(RoutineHandle handle) {
    // 0 is what a refused start returns.
    if (handle) engine().routines().Stop(handle);
}

void Component::StopAllRoutines() { engine().routines().StopAllOf(id()); }

namespace {
// Both parameters are taken by value, so the coroutine's frame holds them through the wait.
Routine InvokeRoutine(float seconds, std::function<void()> fn) {
    co_await WaitSeconds(seconds);
    fn();
}
}  // namespace

void Component::InvokeAfter(float seconds, std::function<void()> fn) {
    StartRoutine(InvokeRoutine(seconds, std::move(fn)));
}

}  // namespace gx
