/*
 * Computes eased tween progress from closed-form curves and converts eases to and from their
 * names. EaseValue settles the ends and non-finite input first, then picks a formula; the power
 * curves share three small helpers. One table, indexed by enumerator value, serves both name
 * lookups, so its order must follow the enumeration.
 */
#include "platform/tweens/Ease.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;  // overshoot of about 10 %
constexpr float kBackInOut = kBack * 1.525f;

constexpr std::array<std::string_view, static_cast<std::size_t>(Ease::Count)> kNames = {
    "Linear",  "InSine",    "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic", "OutCubic",  "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InExpo",
    "OutExpo", "InOutExpo", "InBack",     "OutBack",   "InOutBack",
};
// The array is sized by Count, so a forgotten name leaves the last entry empty and fails here; two
// earlier names swapped would still compile.
static_assert(kNames.back() == "InOutBack", "one name per ease, in enumeration order");

float Pow(float x, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= x;
    return r;
}

float In(float t, int power) { return Pow(t, power); }
float Out(float t, int power) { return 1.0f - Pow(1.0f - t, power); }
float InOut(float t, int power) {
    return t < 0.5f ? Pow(2.0f, power - 1) * Pow(t, power) : 1.0f - Pow(-2.0f * t + 2.0f, power) / 2.0f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // Comes before the lower bound, so negative infinity also gives 1. These exits also make the
    // ends exact: the InExpo formula at 0 would give 2^-10, about 0.001.
    if (!std::isfinite(t) || t >= 1.0f) return 1.0f;
    if (t <= 0.0f) return 0.0f;
    switch (ease) {
        case Ease::Linear:
        case Ease::Count:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return In(t, 2);
        case Ease::OutQuad:
            return Out(t, 2);
        case Ease::InOutQuad:
            return InOut(t, 2);
        case Ease::InCubic:
            return In(t, 3);
        case Ease::OutCubic:
            return Out(t, 3);
        case Ease::InOutCubic:
            return InOut(t, 3);
        case Ease::InQuart:
            return In(t, 4);
        case Ease::OutQuart:
            return Out(t, 4);
        case Ease::InOutQuart:
            return InOut(t, 4);
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InBack:
            // Dips below 0 before rising: t = 0.5 gives about -0.088, so callers must accept
            // results outside [0, 1].
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const float u = 2.0f * t;
            return t < 0.5f ? u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f
                            : ((u - 2.0f) * (u - 2.0f) * ((kBackInOut + 1.0f) * (u - 2.0f) + kBackInOut) + 2.0f) / 2.0f;
        }
    }
    return t;
}

std::string_view EaseName(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    // Count and out-of-range values, negative ones included once cast to unsigned, give an empty
    // view.
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        // The match is exact and case-sensitive.
        if (kNames[i] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace platform
