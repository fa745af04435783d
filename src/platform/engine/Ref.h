/*
 * Pairs a raw pointer with the id its object had when the handle was made, and checks that id in
 * the registry on access, so a dead target is detected without touching its memory.
 */
#pragma once

#include <concepts>
#include <cstddef>

#include "platform/engine/Object.h"

namespace gx {

// Handle to an engine object that reads as null once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) id_ = object->id();
    }
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return ptr_ && Object::Resolve(id_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Handles to two different destroyed objects compare equal, since both read as null.
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { *this = Ref(); }

private:
    T* ptr_ = nullptr;
    ObjectId id_;
};

}  // namespace gx
