/*
 * Implements what a component derives from its owner and its behaviour flag.
 */
#include "platform/Component.h"

#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace platform {

Component::~Component() = default;

// Needs an owner, unlike ToString, which falls back on the component's own name.
Transform& Component::transform() const { return owner_->transform(); }

Behaviour* Component::AsBehaviour() { return isBehaviour_ ? static_cast<Behaviour*>(this) : nullptr; }

std::string Component::ToString() const {
    return (owner_ ? owner_->GetName() : GetName()) + " (" + TypeName() + ")";
}

}  // namespace platform
