#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}

    glm::vec3 size{1.0f};  // full edge lengths in the object's own frame, scaled with it
};

}  // namespace platform
