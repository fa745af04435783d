#include "platform/reactive/WatchSystem.h"

#include <algorithm>

#include "platform/reactive/Liveness.h"

namespace gx {

Subscription WatchSystem::Add(Object* owner, std::shared_ptr<bool> alive, std::function<void()> poll) {
    entries_.push_back({Ref<Object>(owner), owner != nullptr, alive, std::move(poll)});
    return Subscription(std::move(alive));
}

bool WatchSystem::Live(const Entry& e) const { return *e.alive && (!e.owned || IsLive(e.owner)); }

Subscription WatchSystem::WatchUntil(Object* owner, std::function<bool()> predicate,
                                     std::function<void()> handler) {
    if (predicate()) {
        handler();
        return {};
    }
    auto alive = std::make_shared<bool>(true);
    std::weak_ptr<bool> weakAlive = alive;
    auto poll = [predicate = std::move(predicate), handler = std::move(handler), weakAlive] {
        if (!predicate()) return;
        if (auto a = weakAlive.lock()) *a = false;  // once only, even if the handler throws or re-enters
        handler();
    };
    return Add(owner, std::move(alive), std::move(poll));
}

void WatchSystem::Update() {
    // Watches added by a handler are first read on the next frame; removal waits for the sweep.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!Live(entries_[i])) {
            *entries_[i].alive = false;
            continue;
        }
        auto poll = entries_[i].poll;  // the vector may grow while it runs
        poll();
    }
    std::erase_if(entries_, [](const Entry& e) { return !*e.alive; });
}

size_t WatchSystem::count() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [this](const Entry& e) { return Live(e); }));
}

}  // namespace gx
