#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace platform {

// A collider's shape where the last physics sync placed it, in world space, with its scale
// applied. The trigger pairs and the overlap-sphere query test candidates against these exactly;
// the broadphase only narrows the candidates down.
struct WorldShape {
    ColliderShape kind = ColliderShape::Sphere;
    glm::vec3 centre{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 halfExtents{0.0f};  // box
    float radius = 0.0f;          // sphere, capsule
    int direction = 1;            // capsule: its axis in the collider's own frame (0 x, 1 y, 2 z)
    float halfSegment = 0.0f;     // capsule: half the distance between the centres of its caps

    // The centres of the capsule's caps (both the centre for a sphere-like capsule).
    glm::vec3 SegmentStart() const;
    glm::vec3 SegmentEnd() const;

    // The world box that holds the shape.
    void Bounds(glm::vec3& min, glm::vec3& max) const;

    // Touching counts as overlapping.
    bool OverlapsSphere(const glm::vec3& centre, float radius) const;
    static bool Overlap(const WorldShape& a, const WorldShape& b);
};

}  // namespace platform
