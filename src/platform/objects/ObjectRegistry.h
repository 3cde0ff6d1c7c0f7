#pragma once

#include <cstdint>
#include <vector>

#include "platform/objects/ObjectId.h"

namespace platform {

class Object;

// Every live engine object (scene object, component, data asset) has a slot here. Handles resolve
// through it, so a handle to a destroyed object reads as none instead of dangling.
class ObjectRegistry {
public:
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    static Object* Resolve(ObjectId id) {
        if (id.index >= Slots().size()) return nullptr;
        const Slot& slot = Slots()[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static std::size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };
    static std::vector<Slot>& Slots();
    static std::vector<std::uint32_t>& FreeSlots();
};

}  // namespace platform
