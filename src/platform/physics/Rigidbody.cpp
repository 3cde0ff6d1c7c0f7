/*
 * Ties a rigid body's life to the physics world: enabling adds it, disabling removes it, and
 * destruction drops a registration that is still held. The fields registered here are read by the
 * world at each step.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/internal/PhysicsWorld.h"
#include "platform/reflection/TypeBuilder.h"

namespace platform {

Rigidbody::~Rigidbody() {
    // Nothing to drop when OnDisable has already released the slot.
    if (physicsSlot_ < 0) return;
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->ForgetBody(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Require().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->RemoveBody(*this);
}

bool Rigidbody::IsSleeping() const {
    const PhysicsWorld* world = PhysicsWorld::Instance();
    // A body without a world counts as awake.
    return world && world->IsSleeping(*this);
}

STRONDEL_REGISTER(Rigidbody, "Rigidbody", TypeKind::Component)
    .Field("isKinematic", &Rigidbody::isKinematic)
    .Field("useGravity", &Rigidbody::useGravity)
    .Field("mass", &Rigidbody::mass)
    .Field("velocity", &Rigidbody::velocity)
    .Field("angularVelocity", &Rigidbody::angularVelocity);

}  // namespace platform
