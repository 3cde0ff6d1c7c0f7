#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/Assert.h"
#include "platform/objects/Object.h"
#include "platform/objects/ObjectId.h"

namespace platform {

// Every live engine object (scene object, component, data asset) has a slot here. Handles resolve
// through it, so a handle to a destroyed object reads as none instead of dangling. A slot's
// generation changes when its object goes, so an id never names the object that reuses the slot.
class ObjectRegistry {
public:
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    static Object* Resolve(ObjectId id) {
        if (id.index >= Slots().size()) return nullptr;
        const Slot& slot = Slots()[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    // The object of `id` as the type the caller knows it has; debug builds check that it is one.
    template <class T>
    static T* ResolveAs(ObjectId id) {
        Object* object = Resolve(id);
        STRONDEL_ASSERT(object == nullptr || dynamic_cast<T*>(object) != nullptr);
        return static_cast<T*>(object);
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
