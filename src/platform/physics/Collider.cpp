#include "platform/physics/Collider.h"

#include "platform/reflection/TypeBuilder.h"

namespace platform {

STRONDEL_REGISTER(Collider, "Collider", TypeKind::Component)
    .Field("isTrigger", &Collider::isTrigger)
    .Field("center", &Collider::center)
    .Method("SetEnabled", &Collider::SetEnabled);

}  // namespace platform
