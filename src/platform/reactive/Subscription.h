#pragma once

#include <memory>

namespace gx {

// A handle on a value watch. Keep it in a field to stop the watch later; dropping the handle does
// not stop it (the watch ends with its owner or on Dispose). Disposing twice, or disposing a handle
// that never watched anything, does nothing.
class Subscription {
public:
    Subscription() = default;

    void Dispose();
    bool disposed() const { return !alive_ || !*alive_; }

private:
    friend class WatchSystem;
    explicit Subscription(std::shared_ptr<bool> alive) : alive_(std::move(alive)) {}
    std::shared_ptr<bool> alive_;
};

}  // namespace gx
