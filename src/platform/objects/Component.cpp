/*
 * Answers a component's questions about its owner and kind where Behaviour and SceneObject are
 * complete types.
 */
#include "platform/objects/Component.h"

#include "platform/objects/Behaviour.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

Behaviour* Component::AsBehaviour() { return isBehaviour_ ? static_cast<Behaviour*>(this) : nullptr; }

// Without an owner yet, the component's own name stands in.
std::string Component::ToString() const { return (owner_ ? owner_->GetName() : GetName()) + " (" + TypeName() + ")"; }

}  // namespace platform
