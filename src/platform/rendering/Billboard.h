#pragma once

#include <glm/vec3.hpp>

namespace platform {

// One particle for the renderer: a camera-facing square.
struct Billboard {
    glm::vec3 position{0.0f};
    float size = 0.0f;  // world units across
    float age = 0.0f;   // 0 at birth, 1 at the end of its lifetime
};

}  // namespace platform
