#pragma once

#include <optional>
#include <string_view>

namespace platform {

// Easing curves: each maps progress t in [0, 1] to eased progress, with Ease(0) = 0 and
// Ease(1) = 1. OutQuad is the default of every tween (fast start, gentle stop).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,  // overshoot by the usual 1.70158
    Count
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress; t is clamped to [0, 1] first (a non-finite t reads as 1).
float EaseValue(Ease ease, float t);
// "Linear", "OutQuad", ...; nothing for an unknown name.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace platform
