#pragma once

#include <glm/vec3.hpp>

namespace platform {

// The result of a mesh query: the point found and how far it lies from the point asked about.
struct NavMeshHit {
    glm::vec3 position{0.0f};
    float distance = 0.0f;
    // For a sample: a point was found within the distance. For a ray cast: the ray was stopped.
    bool hit = false;
};

}  // namespace platform
