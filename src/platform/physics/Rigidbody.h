#pragma once

#include <glm/vec3.hpp>

#include "platform/objects/Component.h"

namespace platform {

// A body the physics step moves. Forces added during a frame are applied at the next physics step.
class Rigidbody final : public Component {
public:
    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1.0f;
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};

    // Default force mode: a continuous force over the next step.
    void AddForce(const glm::vec3& force) { pendingForce_ += force; }
    glm::vec3 PendingForce() const { return pendingForce_; }
    // Returns the force gathered since the last step and clears it (the physics step calls this).
    glm::vec3 TakePendingForce() {
        const glm::vec3 force = pendingForce_;
        pendingForce_ = glm::vec3(0.0f);
        return force;
    }

private:
    glm::vec3 pendingForce_{0.0f};
};

}  // namespace platform
