#include "platform/physics/Rigidbody.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(platform::Rigidbody, "Rigidbody", platform::TypeKind::Component)
    .Field("isKinematic", &platform::Rigidbody::isKinematic)
    .Field("useGravity", &platform::Rigidbody::useGravity)
    .Field("mass", &platform::Rigidbody::mass)
    .Field("velocity", &platform::Rigidbody::velocity);
