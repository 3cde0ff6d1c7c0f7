#pragma once

#include "platform/base/AnimationCurve.h"
#include "platform/reflection/FieldCodec.h"

namespace platform {

// An authored curve: a number (the same value everywhere), an array of keys, or {"keys": [...]}.
// A key is {"time": t, "value": v, "inTangent": i, "outTangent": o} (tangents default to 0) or
// [t, v] / [t, v, i, o].
template <>
struct FieldCodec<AnimationCurve> {
    static void Read(const JsonView& value, AnimationCurve& out, ContentReader& reader);
};

}  // namespace platform
