#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"

namespace gx {

class RoutineScheduler;

// What a suspended routine is waiting for.
struct RoutineWait {
    enum class Kind { None, Frames, Seconds, RealSeconds, PhysicsStep, Until, EndOfFrame, Child };
    Kind kind = Kind::None;
    int64_t untilFrame = 0;
    double untilTime = 0;
    std::function<bool()> predicate;
    int64_t beganFrame = 0;
    uint64_t beganPhysicsStep = 0;
};

using RoutineHandle = uint64_t;

// A timed routine written as a C++20 coroutine: `co_await WaitSeconds(2);`. Started by
// Component::StartRoutine, which runs it at once up to its first wait; awaiting another Routine
// runs that one as a child and resumes here when it ends.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        RoutineScheduler* scheduler = nullptr;
        RoutineHandle entry = 0;
        std::coroutine_handle<> continuation;
        RoutineHandle parentEntry = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !handle_; }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter WaitFrames(int frames);
detail::WaitAwaiter WaitSeconds(float seconds);      // scaled game time
detail::WaitAwaiter WaitRealSeconds(float seconds);  // unscaled time
detail::WaitAwaiter WaitPhysicsStep();
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);
detail::WaitAwaiter WaitEndOfFrame();

class Engine;

// Owns the suspended routines of an engine and resumes them at their moments of the frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine) : engine_(engine) {}
    ~RoutineScheduler();

    RoutineHandle Start(Routine routine, ObjectId owner);
    void Stop(RoutineHandle handle);
    void StopAllOf(ObjectId owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    void ResumeFrameWaits();
    void ResumePhysicsWaits();
    void ResumeEndOfFrameWaits();

    // Internal: used by the coroutine machinery.
    RoutineHandle Adopt(Routine::Handle h, ObjectId owner, RoutineHandle parent);
    void Arm(Routine::Handle h, RoutineWait wait);
    bool IsStopped(RoutineHandle handle) const;
    void OnFinished(RoutineHandle handle);
    Engine& engine() const { return engine_; }
    uint64_t physicsStepCount() const { return physicsSteps_; }

private:
    struct Entry {
        RoutineHandle id;
        Routine::Handle handle;
        ObjectId owner;
        RoutineHandle parent = 0;
        RoutineHandle child = 0;
        bool stopped = false;
        bool finished = false;
    };
    Entry* Find(RoutineHandle id);
    const Entry* Find(RoutineHandle id) const;
    void ResumeWhere(const std::function<bool(const RoutineWait&)>& ready);
    void Resume(Entry& e);
    void Collect();

    Engine& engine_;
    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineHandle nextId_ = 0;
    uint64_t physicsSteps_ = 0;
    int resuming_ = 0;
};

}  // namespace gx
