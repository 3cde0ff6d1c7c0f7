#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}

    float radius = 0.5f;  // scaled by the largest axis of the object's scale
};

}  // namespace platform
