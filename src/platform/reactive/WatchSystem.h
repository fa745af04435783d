#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/reactive/Subscription.h"

namespace gx {

class Engine;

// Value watching: once per frame, after routines and tweens, every watched value is read and its
// handler runs when it differs from the last reading. A watch ends when disposed or when its owner is
// destroyed; an owner of null means the watch lasts until disposed.
class WatchSystem : public EngineSystem {
public:
    static constexpr int kPriority = 200;  // after TweenSystem

    explicit WatchSystem(Engine&) {}
    int Priority() const override { return kPriority; }
    void Update() override;

    // Runs `handler(value)` whenever `getter()` changes; with `fireInitial`, also at once for the
    // value it has now.
    template <class T>
    Subscription Watch(Object* owner, std::function<T()> getter, std::function<void(const T&)> handler,
                       bool fireInitial = false);

    // Runs `handler` once, the first time `predicate` reads true: on the spot when it already does,
    // else on the first frame that it does. The watch then ends by itself.
    Subscription WatchUntil(Object* owner, std::function<bool()> predicate, std::function<void()> handler);

    size_t count() const;

private:
    struct Entry {
        Ref<Object> owner;
        bool owned = false;
        std::shared_ptr<bool> alive;
        std::function<void()> poll;
    };
    Subscription Add(Object* owner, std::shared_ptr<bool> alive, std::function<void()> poll);
    bool Live(const Entry& e) const;

    std::vector<Entry> entries_;
};

template <class T>
Subscription WatchSystem::Watch(Object* owner, std::function<T()> getter,
                                std::function<void(const T&)> handler, bool fireInitial) {
    auto alive = std::make_shared<bool>(true);
    auto last = std::make_shared<T>(getter());
    auto poll = [getter, handler, last] {
        T now = getter();
        if (now == *last) return;
        *last = now;
        handler(*last);
    };
    Subscription sub = Add(owner, alive, std::move(poll));
    if (fireInitial) handler(*last);
    return sub;
}

}  // namespace gx
