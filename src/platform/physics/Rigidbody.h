#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/objects/Behaviour.h"

namespace platform {

// A body the physics step moves, made of the solid colliders on its object. A kinematic body is
// moved by its transform, like a collider without a body, and pushes dynamic bodies without being
// pushed. A dynamic one falls (when it uses gravity), collides and writes its pose back to its
// transform after every step; moving its transform between steps teleports it.
//
// The fields are read at every step: a velocity written by game code replaces the body's, and
// after the step the fields hold what the simulation made of them.
class Rigidbody final : public Behaviour {
public:
    ~Rigidbody() override;

    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1.0f;
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};  // radians per second about each world axis

    // A force applied over the next physics step (forces added before it add up). A kinematic
    // body ignores forces.
    void AddForce(const glm::vec3& force) { pendingForce_ += force; }
    glm::vec3 PendingForce() const { return pendingForce_; }

    // At rest and left out of the simulation until something touches or moves it.
    bool IsSleeping() const;

private:
    friend class PhysicsWorld;

    void OnEnable() override;
    void OnDisable() override;

    glm::vec3 pendingForce_{0.0f};
    std::int32_t physicsSlot_ = -1;
    std::uint32_t physicsWorld_ = 0;
};

}  // namespace platform
