#include "platform/physics/Collider.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(platform::Collider, "Collider", platform::TypeKind::Component)
    .Field("isTrigger", &platform::Collider::isTrigger)
    .Field("center", &platform::Collider::center)
    .Method("SetEnabled", &platform::Collider::SetEnabled);
