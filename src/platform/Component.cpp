#include "platform/Component.h"

#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

std::string Component::ToString() const {
    return (owner_ ? owner_->GetName() : GetName()) + " (" + TypeName() + ")";
}

}  // namespace platform
