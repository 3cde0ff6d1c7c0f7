#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Slot index plus generation: an id names one object for its whole life and never a later one.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never a live generation

    bool IsNone() const { return generation == 0; }
    friend bool operator==(ObjectId a, ObjectId b) { return a.index == b.index && a.generation == b.generation; }
    friend bool operator!=(ObjectId a, ObjectId b) { return !(a == b); }
    friend bool operator<(ObjectId a, ObjectId b) {
        return a.index != b.index ? a.index < b.index : a.generation < b.generation;
    }
};

}  // namespace platform

template <>
struct std::hash<platform::ObjectId> {
    std::size_t operator()(platform::ObjectId id) const noexcept {
        return (static_cast<std::size_t>(id.generation) << 32) ^ id.index;
    }
};
