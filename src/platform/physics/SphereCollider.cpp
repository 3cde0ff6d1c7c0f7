#include "platform/physics/SphereCollider.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(platform::SphereCollider, "SphereCollider", platform::TypeKind::Component)
    .Base<platform::Collider>()
    .Field("radius", &platform::SphereCollider::radius);
