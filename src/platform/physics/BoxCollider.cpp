/*
 * Registers the box collider with reflection, adding its size to the base collider's fields.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/reflection/TypeBuilder.h"

namespace platform {

STRONDEL_REGISTER(BoxCollider, "BoxCollider", TypeKind::Component).Base<Collider>().Field("size", &BoxCollider::size);

}  // namespace platform
