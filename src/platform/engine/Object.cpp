#include "platform/engine/Object.h"

#include <vector>

namespace gx {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots;  // slot 0 is never used, so a zero id is null
    std::vector<uint32_t> freeList;
};

// Constant-initialised: no guard on the hot path of every Ref, and it outlives every Object.
constinit Registry gRegistry;

Registry& registry() { return gRegistry; }

}  // namespace

Object::Object() {
    Registry& r = registry();
    uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        if (r.slots.empty()) r.slots.push_back({});
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    r.slots[index].object = this;
    id_ = {index, r.slots[index].generation};
}

Object::~Object() {
    Registry& r = registry();
    Slot& slot = r.slots[id_.index];
    slot.object = nullptr;
    // Ids issued for the dead object stop matching here: if it held {3, 1}, the next occupant of
    // slot 3 gets {3, 2}.
    ++slot.generation;
    r.freeList.push_back(id_.index);
}

Object* Object::Resolve(ObjectId id) {
    if (id.index == 0) return nullptr;
    Registry& r = registry();
    if (id.index >= r.slots.size()) return nullptr;
    const Slot& slot = r.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace gx
