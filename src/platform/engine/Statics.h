#pragma once

#include <functional>

namespace gx {

// Static events and single instances register a reset here, so one call gives a clean process state
// (used between tests and after a full restart of the game).
class Statics {
public:
    static void Register(std::function<void()> reset);
    static void ResetAll();
};

// A static `Instance`: a non-owning pointer set on create and cleared on destroy.
template <class T>
class StaticInstance {
public:
    StaticInstance() {
        Statics::Register([this] { ptr_ = nullptr; });
    }
    StaticInstance(const StaticInstance&) = delete;

    T* get() const { return ptr_; }
    operator T*() const { return ptr_; }
    T* operator->() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    StaticInstance& operator=(T* p) {
        ptr_ = p;
        return *this;
    }
    // Clears the instance only if it still points at `p` (a later instance may have replaced it).
    void ClearIf(const T* p) {
        if (ptr_ == p) ptr_ = nullptr;
    }

private:
    T* ptr_ = nullptr;
};

}  // namespace gx
