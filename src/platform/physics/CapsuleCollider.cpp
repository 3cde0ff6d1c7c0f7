/*
 * Registers the capsule collider with reflection, adding its radius, height and axis to the fields
 * of the base collider.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/reflection/TypeBuilder.h"

namespace platform {

STRONDEL_REGISTER(CapsuleCollider, "CapsuleCollider", TypeKind::Component)
    .Base<Collider>()
    .Field("radius", &CapsuleCollider::radius)
    .Field("height", &CapsuleCollider::height)
    .Field("direction", &CapsuleCollider::direction);

}  // namespace platform
