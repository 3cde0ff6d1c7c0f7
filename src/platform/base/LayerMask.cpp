/*
 * Reads a layer mask from content, either as the integer bit value itself or as a list of layer
 * numbers combined into bits.
 */
#include "platform/base/LayerMask.h"

#include <cstdint>
#include <string>

#include "platform/content/ContentReader.h"
#include "platform/content/JsonView.h"
#include "platform/reflection/FieldCodec.h"

namespace platform {

void FieldCodec<LayerMask, void>::Read(const JsonView& value, LayerMask& out, ContentReader& reader) {
    std::int64_t bits = 0;
    if (value.IsNumber()) {
        // The upper limit has all 32 bits set, so an accepted value fits the unsigned cast below.
        if (!value.TryInt64(bits) || bits < 0 || bits > 0xFFFFFFFFll) reader.Fail("a layer mask is 0 to 4294967295");
        out.value = static_cast<std::uint32_t>(bits);
        return;
    }
    if (!value.IsArray()) reader.FailKind(value, "a layer mask (an integer or a list of layers)");
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        ContentReader::Scope scope(reader, i);
        std::int64_t layer = 0;
        if (!value[i].TryInt64(layer) || layer < 0 || layer > 31) reader.Fail("a layer is 0 to 31");
        // [1, 2] gives 2 | 4 = 6; a repeated layer changes nothing, and an empty list leaves 0.
        mask |= 1u << static_cast<unsigned>(layer);
    }
    out.value = mask;
}

}  // namespace platform
