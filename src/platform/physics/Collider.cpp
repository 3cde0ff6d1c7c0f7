/*
 * Ties a collider's life to the physics world: enabling registers it, disabling removes it with
 * exit callbacks, and destruction drops whatever registration is left without any.
 */
#include "platform/physics/Collider.h"

#include "platform/objects/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/PhysicsWorld.h"
#include "platform/reflection/TypeBuilder.h"

namespace platform {

Collider::~Collider() {
    // A negative slot means no registration is left, the usual case once OnDisable has run.
    if (physicsSlot_ < 0) return;
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->ForgetCollider(*this);
}

void Collider::OnEnable() { PhysicsWorld::Require().AddCollider(*this); }

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->RemoveCollider(*this);
}

// A new parent can put the collider under another rigid body, which changes what it may pair with.
void Collider::OnParentChanged() {
    if (physicsSlot_ < 0) return;
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->ColliderParentChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return Owner() ? Owner()->GetComponent<Rigidbody>() : nullptr; }

bool Collider::CompareTag(std::string_view tag) const { return Owner() && Owner()->CompareTag(tag); }

STRONDEL_REGISTER(Collider, "Collider", TypeKind::Component)
    .Field("isTrigger", &Collider::isTrigger)
    .Field("center", &Collider::center);

}  // namespace platform
