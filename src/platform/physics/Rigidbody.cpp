#include "platform/physics/Rigidbody.h"

#include "platform/reflection/TypeBuilder.h"

namespace platform {

STRONDEL_REGISTER(Rigidbody, "Rigidbody", TypeKind::Component)
    .Field("isKinematic", &Rigidbody::isKinematic)
    .Field("useGravity", &Rigidbody::useGravity)
    .Field("mass", &Rigidbody::mass)
    .Field("velocity", &Rigidbody::velocity);

}  // namespace platform
