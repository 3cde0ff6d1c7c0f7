/*
 * Settles a piece on its first contact with a ground layer. OnCollisionEnter runs OnTouch,
 * switches off collider and physics, then either hands the piece to its flier or books
 * jumpComplete to put it away.
 */
#include "pickups/StopPhysicsOnGroundTouch.h"

#include "framework/timers/Delayer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflection/TypeBuilder.h"

void StopPhysicsOnGroundTouch::OnCollisionEnter(const platform::Collision& collision) {
    const platform::Collider* other = collision.collider.Get();
    if (!other || !GroundLayer.Contains(other->gameObject().layer())) return;
    // The delayed call looks the piece up through this handle, so one destroyed during the wait is
    // skipped.
    const platform::Handle<StopPhysicsOnGroundTouch> self(this);
    OnTouch.Invoke();
    if (auto* collider = GetComponent<platform::Collider>()) collider->SetEnabled(false);
    if (auto* body = GetComponent<platform::Rigidbody>()) {
        body->isKinematic = true;
        body->useGravity = false;
    }
    // Read after OnTouch has run, so jumpComplete restores the scale as those calls left it and
    // undoes scaling done during the one-second wait.
    localScale = transform().localScale();
    if (valuable) {
        if (Flier* flier = flyCollect.Get()) flier->Setup(50.0f);
    } else {
        Orbek::Utility::Delayer::Delay(*this, 1.0f, [self] {
            if (StopPhysicsOnGroundTouch* piece = self.Get()) piece->jumpComplete();
        });
    }
}

void StopPhysicsOnGroundTouch::jumpComplete() {
    transform().SetLocalScale(localScale);
    // The piece may already have been deactivated by the time this runs.
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

STRONDEL_REGISTER(StopPhysicsOnGroundTouch, "StopPhysicsOnGroundTouch", platform::TypeKind::Component)
    .Field("valuable", &StopPhysicsOnGroundTouch::valuable)
    .Field("GroundLayer", &StopPhysicsOnGroundTouch::GroundLayer)
    .Field("flyCollect", &StopPhysicsOnGroundTouch::flyCollect)
    .Field("OnTouch", &StopPhysicsOnGroundTouch::OnTouch)
    .Method("jumpComplete", &StopPhysicsOnGroundTouch::jumpComplete);
