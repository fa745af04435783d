#pragma once

#include <cstdint>

namespace gx {

// Identity of a live engine object; a stale id (its object freed) no longer resolves.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

// Base of every scene object and component: registers itself so that handles can detect destruction.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    static Object* Resolve(ObjectId id);

private:
    ObjectId id_;
};

}  // namespace gx
