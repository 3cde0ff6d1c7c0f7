#pragma once

#include <glm/vec3.hpp>

#include "framework/events/EventArgs.h"

namespace Orbek::Managers::Events {

// A 3-vector as three floats. The input manager keeps one and refills it every frame, so it is
// mutable in place; toVector3 is the cache that ToVector fills.
class Vector3Args : public EventArgs {
public:
    Vector3Args() = default;
    explicit Vector3Args(const glm::vec3& vector3) : x(vector3.x), y(vector3.y), z(vector3.z) {}
    Vector3Args(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void FromVector(const glm::vec3& vector3) {
        x = vector3.x;
        y = vector3.y;
        z = vector3.z;
    }
    void Reset() { x = y = z = 0.0f; }
    glm::vec3 ToVector() {
        toVector3 = glm::vec3(x, y, z);
        return toVector3;
    }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    glm::vec3 toVector3{0.0f};
};

}  // namespace Orbek::Managers::Events
