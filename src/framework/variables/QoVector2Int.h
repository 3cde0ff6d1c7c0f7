/*
 * Converts between float and integer 2-vectors and adds integer ones without wrapping round.
 */
#pragma once

#include <glm/vec2.hpp>

#include "platform/base/Math.h"

namespace Orbek::Utility {

// A small integer 2-vector; floats convert by truncation toward zero (saturating).
struct QoVector2Int {
    int X = 0;
    int Y = 0;

    QoVector2Int() = default;
    QoVector2Int(int x, int y) : X(x), Y(y) {}
    explicit QoVector2Int(const glm::vec2& v) { SetFromVector2(v); }

    void SetFromVector2(const glm::vec2& v) {
        // (2.9, -2.9) becomes (2, -2), not (3, -3) or (2, -3).
        X = platform::Math::SaturateToInt(static_cast<double>(v.x));
        Y = platform::Math::SaturateToInt(static_cast<double>(v.y));
    }
    // A float holds every integer only up to 16777216 in size, so larger coordinates may come back
    // rounded.
    glm::vec2 GetVector2() const { return {static_cast<float>(X), static_cast<float>(Y)}; }
    void Add(const QoVector2Int& addedVector) {
        X = platform::Math::SaturatingAdd(X, addedVector.X);
        Y = platform::Math::SaturatingAdd(Y, addedVector.Y);
    }
};

}  // namespace Orbek::Utility
