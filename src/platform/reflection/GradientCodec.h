#pragma once

#include "platform/base/Gradient.h"
#include "platform/reflection/FieldCodec.h"

namespace platform {

// An authored gradient: {"colorKeys": [{"time": t, "color": [r, g, b]}, ...],
//                        "alphaKeys": [{"time": t, "alpha": a}, ...]}; either list may be left out.
template <>
struct FieldCodec<Gradient> {
    static void Read(const JsonView& value, Gradient& out, ContentReader& reader);
};

}  // namespace platform
