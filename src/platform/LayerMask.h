#pragma once

#include <cstdint>

namespace platform {

// A set of the 32 object layers, one bit each.
struct LayerMask {
    std::uint32_t value = 0;

    // The layer is taken modulo 32, so any int is safe (layer 40 tests bit 8).
    bool Contains(int layer) const { return ((value >> (static_cast<unsigned>(layer) & 31u)) & 1u) != 0; }
    static LayerMask Of(int layer) { return {1u << (static_cast<unsigned>(layer) & 31u)}; }
    friend bool operator==(LayerMask a, LayerMask b) { return a.value == b.value; }
};

}  // namespace platform
