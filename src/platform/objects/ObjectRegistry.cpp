/*
 * Hands out ids from a table of reusable slots, taking the most recently freed one first. The
 * generation rises on both registering and unregistering: a slot's first object gets 1, its
 * removal leaves 2, and the next object there gets 3.
 */
#include "platform/objects/ObjectRegistry.h"

namespace platform {

// Built on first use, so objects created during static initialization can register too.
std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots() {
    static std::vector<Slot> slots;
    return slots;
}

std::vector<std::uint32_t>& ObjectRegistry::FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}

ObjectId ObjectRegistry::Register(Object* object) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    // Taken after push_back, which may move the slots.
    Slot& slot = slots[index];
    STRONDEL_ASSERT(slot.object == nullptr);
    slot.object = object;
    slot.generation += 1;
    if (slot.generation == 0) slot.generation = 1;  // wrapped: 0 means none
    return {index, slot.generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
    auto& slots = Slots();
    // An id that is out of range or already unregistered is ignored.
    if (id.index >= slots.size() || slots[id.index].generation != id.generation) return;
    Slot& slot = slots[id.index];
    STRONDEL_ASSERT(slot.object != nullptr);
    slot.object = nullptr;
    slot.generation += 1;  // stale handles stop matching at once
    if (slot.generation == 0) slot.generation = 1;
    FreeSlots().push_back(id.index);
}

std::size_t ObjectRegistry::LiveCount() {
    std::size_t count = 0;
    // Freed slots stay in the table, so this walks them as well.
    for (const Slot& slot : Slots()) count += slot.object != nullptr ? 1 : 0;
    return count;
}

}  // namespace platform
