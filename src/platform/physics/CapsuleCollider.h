#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A cylinder with two half-sphere caps along one axis of its object.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}

    float radius = 0.5f;
    float height = 2.0f;  // from the tip of one cap to the other; below twice the radius, a sphere
    int direction = 1;    // the axis: 0 x, 1 y, 2 z
};

}  // namespace platform
