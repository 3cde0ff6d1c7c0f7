#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider final : public Collider {
public:
    glm::vec3 size{1.0f};
};

}  // namespace platform
