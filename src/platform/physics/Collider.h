#pragma once

#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/objects/Behaviour.h"

namespace platform {

class Rigidbody;

enum class ColliderShape { Sphere, Box, Capsule };

// Base of the collider shapes. An enabled collider on an active object takes part in the physics
// step and in queries; its enabled flag is the behaviour's. It follows its object's transform at
// every step, or its object's rigid body moves both.
//
// Trigger rule: a pair of overlapping colliders in which at least one is a trigger gets enter,
// stay and exit callbacks, on the behaviours of both objects: the enter at the physics step where
// the overlap starts, a stay at every later step, the exit at the step where it ends. A collider
// that is disabled, whose object is deactivated or destroyed, or that is destroyed itself, ends
// its overlaps with exits delivered when that happens (inside the call, or where a deferred destroy
// takes effect), so the other side learns of the end while the collider still exists. Only live
// behaviours (enabled, on an active object) receive these callbacks; the object that went inactive
// or is being destroyed hears none, and no behaviour hears an exit without having had the enter.
// Turning a trigger solid (`isTrigger = false`) ends its overlaps with solid colliders at the next
// step, like any other change of its fields.
//
// Colliders never pair with the colliders of their own object or, when their object or one above
// it has a rigid body, with the colliders under that body.
class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger = false;
    glm::vec3 center{0.0f};  // in the object's own frame, scaled with it

    ColliderShape shape() const { return shape_; }
    // The rigid body on this collider's object, or null: colliders on child objects are separate
    // colliders that move with their transform.
    Rigidbody* attachedRigidbody() const;
    bool CompareTag(std::string_view tag) const;

protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}

private:
    friend class PhysicsWorld;

    void OnEnable() final;
    void OnDisable() final;
    void OnParentChanged() final;

    ColliderShape shape_;
    std::int32_t physicsSlot_ = -1;
    std::uint32_t physicsWorld_ = 0;
};

}  // namespace platform
