/*
 * Registers the sphere collider with reflection, adding its radius to the base collider's fields.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/reflection/TypeBuilder.h"

namespace platform {

STRONDEL_REGISTER(SphereCollider, "SphereCollider", TypeKind::Component)
    .Base<Collider>()
    .Field("radius", &SphereCollider::radius);

}  // namespace platform
