#pragma once

#include <glm/vec3.hpp>

#include "platform/objects/Component.h"

namespace platform {

// Base of the collider shapes. The physics step reads them; a disabled collider takes part in
// nothing and ends its overlaps.
class Collider : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool isTrigger = false;
    glm::vec3 center{0.0f};

protected:
    Collider() = default;

private:
    bool enabled_ = true;
};

}  // namespace platform
