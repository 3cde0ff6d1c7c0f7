#pragma once

#include <glm/vec2.hpp>

namespace platform {

// A rectangle on the screen in pixels, origin at the bottom-left corner, y up (the same space as
// Input::PointerPosition).
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    // Edges included; a rectangle with no area contains nothing.
    bool Contains(glm::vec2 point) const {
        return max.x > min.x && max.y > min.y && point.x >= min.x && point.x <= max.x && point.y >= min.y &&
               point.y <= max.y;
    }
};

}  // namespace platform
