/*
 * Runs coroutines cooperatively. Start adopts a routine as an entry and resumes it up to its first
 * wait; awaiting a wait stores it in the promise, and the frame, physics and end-of-frame passes
 * wake the entries that are due. Awaiting another Routine links the two entries and passes control
 * directly between them. Stopping or finishing only marks an entry, and Collect destroys its
 * coroutine frame once no routine is being resumed. Callers hold ids rather than pointers, so
 * looking up a removed routine simply finds nothing.
 */
#include "platform/engine/Routine.h"

#include <exception>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace gx {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// An exception ends only the routine that let it escape. After logging, the coroutine goes on to
// its final suspend, so a waiting parent resumes as if the child had returned normally.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine ended by an exception: ", e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (!p.scheduler) return std::noop_coroutine();
    RoutineScheduler& s = *p.scheduler;
    // Must come before the transfer below, so that the parent runs with its child link and wait
    // already cleared.
    s.OnFinished(p.entry);
    // Returning the parent's handle resumes it directly, without a nested resume call. If there is
    // no parent to continue, the no-op handle gives control back to whoever called resume.
    if (p.continuation && !s.IsStopped(p.parentEntry)) return p.continuation;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
    // Empties the awaited Routine, so its destructor does not destroy a frame that the scheduler
    // entry now owns.
    Handle child = Release();
    promise_type& pp = parent.promise();
    RoutineScheduler* s = pp.scheduler;
    child.promise().continuation = parent;
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Child;
    pp.wait = wait;
    // The empty owner is only a placeholder: Adopt copies the parent's, so StopAllOf reaches
    // awaited children too.
    s->Adopt(child, ObjectId{}, pp.entry);
    return child;
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) {
    if (h.promise().scheduler) h.promise().scheduler->Arm(h, wait);
}
}  // namespace detail

detail::WaitAwaiter WaitFrames(int frames) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Frames;
    // Zero or negative counts become 1, so this wait cannot end in the frame it began.
    w.untilFrame = frames < 1 ? 1 : frames;  // relative until armed
    return {w};
}

detail::WaitAwaiter WaitSeconds(float seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Seconds;
    w.untilTime = seconds;
    return {w};
}

detail::WaitAwaiter WaitRealSeconds(float seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::RealSeconds;
    w.untilTime = seconds;
    return {w};
}

detail::WaitAwaiter WaitPhysicsStep() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::PhysicsStep;
    return {w};
}

detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.predicate = std::move(predicate);
    return {w};
}

detail::WaitAwaiter WaitEndOfFrame() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::EndOfFrame;
    return {w};
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
}

RoutineHandle RoutineScheduler::Adopt(Routine::Handle h, ObjectId owner, RoutineHandle parent) {
    // Entries live on the heap, so a reference to one stays valid when a running routine starts
    // others and the vector grows.
    auto e = std::make_unique<Entry>();
    e->id = ++nextId_;
    e->handle = h;
    e->owner = owner;
    e->parent = parent;
    if (Entry* p = Find(parent)) {
        e->owner = p->owner;
        p->child = e->id;
    }
    h.promise().scheduler = this;
    h.promise().entry = e->id;
    h.promise().parentEntry = parent;
    entries_.push_back(std::move(e));
    return nextId_;
}

// The routine may already have finished when this returns; its id then reports as not running.
RoutineHandle RoutineScheduler::Start(Routine routine, ObjectId owner) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    RoutineHandle id = Adopt(h, owner, 0);
    Resume(*Find(id));
    Collect();
    return id;
}

// Turns relative amounts into deadlines at the moment of suspension: WaitFrames(2) awaited in
// frame 10 gets untilFrame 12. The began stamps let the passes tell a wait from an earlier frame
// or step from one armed just now.
void RoutineScheduler::Arm(Routine::Handle h, RoutineWait wait) {
    const Time& t = engine_.time;
    wait.beganFrame = t.frameCount;
    wait.beganPhysicsStep = physicsSteps_;
    switch (wait.kind) {
        case RoutineWait::Kind::Frames:
            wait.untilFrame += t.frameCount;
            break;
        case RoutineWait::Kind::Seconds:
            wait.untilTime += t.time;
            break;
        case RoutineWait::Kind::RealSeconds:
            wait.untilTime += t.unscaledTime;
            break;
        default:
            break;
    }
    h.promise().wait = std::move(wait);
}

void RoutineScheduler::OnFinished(RoutineHandle handle) {
    Entry* e = Find(handle);
    if (!e) return;
    e->finished = true;
    if (Entry* p = Find(e->parent)) {
        p->child = 0;
        p->handle.promise().wait = RoutineWait{};
    }
}

bool RoutineScheduler::IsStopped(RoutineHandle handle) const {
    const Entry* e = Find(handle);
    return !e || e->stopped;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = Find(handle);
    return e && !e->stopped && !e->finished;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& e : entries_) n += (!e->stopped && !e->finished) ? 1 : 0;
    return n;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    // Follows the child links downwards, so stopping a parent also stops the routine it is
    // awaiting, and that one's child in turn.
    for (Entry* e = Find(handle); e && !e->stopped; e = Find(e->child)) e->stopped = true;
    Collect();
}

void RoutineScheduler::StopAllOf(ObjectId owner) {
    for (auto& e : entries_)
        if (e->owner == owner) e->stopped = true;
    Collect();
}

void RoutineScheduler::ResumeFrameWaits() {
    const Time& t = engine_.time;
    ResumeWhere([&t](const RoutineWait& w) {
        switch (w.kind) {
            case RoutineWait::Kind::Frames:
                return t.frameCount >= w.untilFrame;
            case RoutineWait::Kind::Seconds:
                // The frame check makes WaitSeconds(0) last until a later frame, although its
                // deadline has already been reached.
                return t.frameCount > w.beganFrame && t.time >= w.untilTime;
            case RoutineWait::Kind::RealSeconds:
                return t.frameCount > w.beganFrame && t.unscaledTime >= w.untilTime;
            case RoutineWait::Kind::Until:
                return t.frameCount > w.beganFrame && w.predicate && w.predicate();
            default:
                return false;
        }
    });
}

void RoutineScheduler::ResumePhysicsWaits() {
    // Counted before the pass: a wait armed at step 4 is due when this becomes 5, while one armed
    // by a routine resumed during the pass is stamped 5 and waits for the next step.
    ++physicsSteps_;
    uint64_t step = physicsSteps_;
    ResumeWhere([step](const RoutineWait& w) {
        return w.kind == RoutineWait::Kind::PhysicsStep && w.beganPhysicsStep < step;
    });
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
    // Only waits armed before this pass; a routine that waits again here resumes next frame.
    std::vector<RoutineHandle> ready;
    for (auto& e : entries_)
        if (!e->stopped && !e->finished && e->handle.promise().wait.kind == RoutineWait::Kind::EndOfFrame)
            ready.push_back(e->id);
    for (RoutineHandle id : ready) {
        Entry* e = Find(id);
        // Checked again because a routine resumed earlier in this loop may have stopped this one.
        if (e && !e->stopped && !e->finished &&
            e->handle.promise().wait.kind == RoutineWait::Kind::EndOfFrame)
            Resume(*e);
    }
    Collect();
}

void RoutineScheduler::ResumeWhere(const std::function<bool(const RoutineWait&)>& ready) {
    size_t count = entries_.size();  // routines started during this pass wait for the next one
    std::vector<RoutineHandle> ids;
    ids.reserve(count);
    for (size_t i = 0; i < count; ++i) ids.push_back(entries_[i]->id);
    for (RoutineHandle id : ids) {
        Entry* e = Find(id);
        // An entry with a child is not polled; the child's final suspend resumes it.
        if (!e || e->stopped || e->finished || e->child) continue;
        // Owner index 0 means the routine belongs to no object. Otherwise a destroyed owner stops
        // it before this pass runs more of its code.
        if (e->owner.index != 0 && !Object::Resolve(e->owner)) {
            e->stopped = true;
            continue;
        }
        if (ready(e->handle.promise().wait)) Resume(*e);
    }
    Collect();
}

void RoutineScheduler::Resume(Entry& e) {
    // Cleared before resuming, because the routine stores its next wait while it runs.
    e.handle.promise().wait = RoutineWait{};
    Routine::Handle h = e.handle;
    // A depth rather than a flag, since a running routine can start another, which resumes inside
    // this call.
    ++resuming_;
    h.resume();
    --resuming_;
}

void RoutineScheduler::Collect() {
    // A routine may stop itself or its owner's routines while running, and destroying a frame that
    // is still executing would be undefined behaviour. Marked entries stay until a later call at
    // depth zero.
    if (resuming_ > 0) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
        if (!e->stopped && !e->finished) return false;
        e->handle.destroy();
        return true;
    });
}

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle id) {
    if (id == 0) return nullptr;
    for (auto& e : entries_)
        if (e->id == id) return e.get();
    return nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle id) const {
    return const_cast<RoutineScheduler*>(this)->Find(id);
}

}  // namespace gx
