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

class JsonView;
class ContentReader;
template <class T, class Enable>
struct FieldCodec;

// In content a mask is its bit value (an integer) or a list of layer numbers: 6 or [1, 2].
template <>
struct FieldCodec<LayerMask, void> {
    static void Read(const JsonView& value, LayerMask& out, ContentReader& reader);
};

}  // namespace platform
