#include "platform/physics/BoxCollider.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(platform::BoxCollider, "BoxCollider", platform::TypeKind::Component)
    .Base<platform::Collider>()
    .Field("size", &platform::BoxCollider::size);
