#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
};

}  // namespace platform
