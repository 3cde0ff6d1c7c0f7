#include "platform/Component.h"

#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

}  // namespace platform
