/*
 * Exposes the body's kinematic, gravity, mass and velocity fields to reflection by name; it holds
 * no physics logic.
 */
#include "platform/Rigidbody.h"

#include "platform/TypeBuilder.h"

STRONDEL_REGISTER(platform::Rigidbody, "Rigidbody", platform::TypeKind::Component)
    .Field("isKinematic", &platform::Rigidbody::isKinematic)
    .Field("useGravity", &platform::Rigidbody::useGravity)
    .Field("mass", &platform::Rigidbody::mass)
    .Field("velocity", &platform::Rigidbody::velocity);
