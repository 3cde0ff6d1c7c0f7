/*
 * Turns a step's queued events into calls of the trigger and collision callbacks on behaviours.
 * Deliver walks the queue in order and offers each event to side a, then to side b; SendToSide
 * picks that side's receivers, mostly from the list that ListeningOn caches per collider. Game
 * code runs inside every callback, so receivers are held as ids and looked up again before each
 * call. SendExit works beside the queue, one receiving collider at a time, and can read the list
 * that SendToSide publishes in deliveryReceivers_ while a delivery is in progress.
 */
#include "platform/physics/internal/PhysicsWorld.h"

#include "platform/physics/internal/PhysicsWorldBullet.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include "platform/base/Assert.h"
#include "platform/base/CpuClock.h"
#include "platform/base/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/loop/internal/EngineSystems.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/internal/ScratchIds.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scenes/Scene.h"

namespace platform {

using namespace physics_internal;

// ---- callbacks ----

namespace {

// Appends in component order without clearing the output. Disabled behaviours are taken too, since
// whether one is enabled is asked only just before its call.
void CollectListeners(const SceneObject& object, unsigned messages, std::vector<ObjectId>& out) {
    for (const auto& component : object.components()) {
        const Behaviour* behaviour = component->AsBehaviour();
        if (behaviour && (behaviour->frameCallbacks() & messages) != 0) out.push_back(component->Id());
    }
}

}  // namespace

// Answers from the cached list where it can. An unchanged global counter means no object's
// components changed, so the owner need not be read at all.
unsigned PhysicsWorld::ListeningOn(ColliderRecord& r) {
    const std::uint64_t now = SceneObject::LastComponentsVersion();
    if (r.listenersKnown && r.listenersVersion == now) return r.listening;
    // The counter moved, but for other objects. With a list gathered at 40, a counter now at 57
    // and an owner last changed at 38, the list still holds; stamping it 57 lets the next call
    // take the shorter path above.
    if (r.listenersKnown && r.owner->componentsVersion() <= r.listenersVersion) {
        r.listenersVersion = now;
        return r.listening;
    }
    r.listeners.clear();
    r.listening = 0;
    for (const auto& component : r.owner->components()) {
        const Behaviour* behaviour = component->AsBehaviour();
        const unsigned messages = behaviour ? behaviour->frameCallbacks() & Behaviour::kAllPhysicsMessages : 0u;
        if (messages == 0) continue;
        r.listeners.push_back({component->Id(), messages});
        r.listening |= messages;
    }
    r.listenersKnown = true;
    r.listenersVersion = now;
    return r.listening;
}

// Slots are reused, so the slot alone proves nothing: an event with serial 7 is dropped once its
// slot holds serial 9. The zero tests come first, which also keeps an event left at its defaults
// from indexing with slot -1.
bool PhysicsWorld::StillValid(const Event& e) const {
    // An exit reports an end that already happened: it needs both colliders to exist. The others
    // report a pair that must still be current: both registrations unchanged.
    if (e.kind == EventKind::TriggerExit) {
        return ObjectRegistry::Resolve(e.colliderA) != nullptr && ObjectRegistry::Resolve(e.colliderB) != nullptr;
    }
    return e.serialA != 0 && e.serialB != 0 && colliders_[static_cast<std::size_t>(e.a)].serial == e.serialA &&
           colliders_[static_cast<std::size_t>(e.b)].serial == e.serialB;
}

void PhysicsWorld::SendToSide(const Event& e, bool toA) {
    const ObjectId selfId = toA ? e.colliderA : e.colliderB;
    const ObjectId otherId = toA ? e.colliderB : e.colliderA;
    unsigned called = 0;
    switch (e.kind) {
        case EventKind::TriggerEnter:
            called = Behaviour::kTriggerEnter;
            break;
        case EventKind::TriggerStay:
            called = Behaviour::kTriggerStay;
            break;
        case EventKind::TriggerExit:
            called = Behaviour::kTriggerExit;
            break;
        case EventKind::CollisionEnter:
            called = Behaviour::kCollisionEnter;
            break;
    }
    // An enter's list also holds the behaviours that handle only the exit, so that an overlap that
    // ends while its enter is being delivered reaches all who took the enter (see EndPairsOf).
    const unsigned wanted = called | (e.kind == EventKind::TriggerEnter ? Behaviour::kTriggerExit : 0u);
    // A side none of whose behaviours handles the message is passed over before anything else.
    const std::int32_t slot = toA ? e.a : e.b;
    // The slot counts only while it still holds the collider the event names; otherwise the side
    // is found through its id.
    ColliderRecord* record = slot >= 0 && static_cast<std::size_t>(slot) < colliders_.size() &&
                                     colliders_[static_cast<std::size_t>(slot)].collider == selfId
                                 ? &colliders_[static_cast<std::size_t>(slot)]
                                 : nullptr;
    if (record && (ListeningOn(*record) & wanted) == 0) return;
    if (!StillValid(e)) return;
    const Collider* self = record ? record->component : Resolve<Collider>(selfId);
    SceneObject* object = self ? self->Owner() : nullptr;
    if (!object || !object->activeInHierarchy() || object->IsBeingDestroyed()) return;
    // The list is copied: a callback may change the object's components, which gathers it anew.
    ScratchIds receivers;
    // The record is not touched after this copy: a callback may register colliders, and growth of
    // colliders_ would leave the pointer dangling.
    if (record) {
        for (const Listener& listener : record->listeners) {
            if ((listener.messages & wanted) != 0) receivers->push_back(listener.behaviour);
        }
    } else {
        // An exit for a collider that went away and came back in another slot.
        CollectListeners(*object, wanted, *receivers);
    }
    // Published for SendExit, which may run inside one of the callbacks below and need the first
    // part of this list.
    deliveryReceivers_ = &*receivers;
    for (std::size_t i = 0; i < receivers->size(); ++i) {
        // An event that is no longer valid ends the whole side, while a receiver that is gone or
        // disabled only loses its own turn.
        if (!StillValid(e)) break;
        Behaviour* receiver = Resolve<Behaviour>((*receivers)[i]);
        Collider* other = Resolve<Collider>(otherId);
        if (!receiver || !receiver->isActiveAndEnabled() || !other) continue;
        // Set before the test below, so the index counts places in the whole list, including
        // behaviours that handle only the exit.
        deliveryReceiver_ = i;
        if ((receiver->frameCallbacks() & called) == 0) continue;
        switch (e.kind) {
            case EventKind::TriggerEnter:
                Engine::Contain(receiver, "OnTriggerEnter", [receiver, other] { receiver->OnTriggerEnter(*other); });
                break;
            case EventKind::TriggerStay:
                Engine::Contain(receiver, "OnTriggerStay", [receiver, other] { receiver->OnTriggerStay(*other); });
                break;
            case EventKind::TriggerExit:
                Engine::Contain(receiver, "OnTriggerExit", [receiver, other] { receiver->OnTriggerExit(*other); });
                break;
            case EventKind::CollisionEnter: {
                Collision collision;
                collision.collider = other;
                collision.rigidbody = other->attachedRigidbody();
                collision.point = e.point;
                // Each side sees the contact from its own view. If a moves at 3 and b at 1 along
                // an axis, a is told 2 and b is told -2; the normal points towards whichever side
                // is being called.
                collision.normal = toA ? e.normal : -e.normal;
                collision.relativeVelocity = toA ? e.relativeVelocity : -e.relativeVelocity;
                Engine::Contain(receiver, "OnCollisionEnter",
                                [receiver, &collision] { receiver->OnCollisionEnter(collision); });
                break;
            }
        }
    }
    // The list is local to this call, so the pointer must not outlive it.
    deliveryReceivers_ = nullptr;
}

// A plan's `heard` is kHeardNone, kHeardAll or a count of receivers. A count applies only while a
// delivery's list is published; without one, every exit handler on the object is gathered.
void PhysicsWorld::SendExit(ExitPlan plan) {
    if (plan.heard == kHeardNone) return;
    const Collider* self = Resolve<Collider>(plan.receiver);
    SceneObject* object = self ? self->Owner() : nullptr;
    // The side that is going inactive or away hears nothing, like any inactive object.
    if (!object || !object->activeInHierarchy() || object->IsBeingDestroyed()) return;
    ScratchIds receivers;
    if (plan.heard >= 0 && deliveryReceivers_) {
        // Only the behaviours that have had the enter now being delivered.
        const std::size_t count = std::min(static_cast<std::size_t>(plan.heard), deliveryReceivers_->size());
        // With `heard` at 2 and five receivers, the first two are taken; at 0, none. It is a copy,
        // so the list being delivered stays as it is.
        receivers->assign(deliveryReceivers_->begin(),
                          deliveryReceivers_->begin() + static_cast<std::ptrdiff_t>(count));
    } else {
        CollectListeners(*object, Behaviour::kTriggerExit, *receivers);
    }
    for (std::size_t i = 0; i < receivers->size(); ++i) {
        Behaviour* receiver = Resolve<Behaviour>((*receivers)[i]);
        Collider* other = Resolve<Collider>(plan.other);
        // Either collider may be destroyed by an earlier receiver's callback, and then nobody
        // further is told.
        if (!other || !Resolve<Collider>(plan.receiver)) return;
        // A list taken from an enter also holds behaviours that handle only the enter, so the exit
        // bit is tested here.
        if (!receiver || !receiver->isActiveAndEnabled() || (receiver->frameCallbacks() & Behaviour::kTriggerExit) == 0)
            continue;
        Engine::Contain(receiver, "OnTriggerExit", [receiver, other] { receiver->OnTriggerExit(*other); });
    }
}

// The position and side are kept in members, so code reached from a callback can tell how far the
// delivery has come.
void PhysicsWorld::Deliver() {
    for (delivering_ = 0; delivering_ < events_.size(); ++delivering_) {
        // A copy, so the event in hand stays intact whatever happens to events_ while game code
        // runs.
        const Event e = events_[delivering_];
        deliveringB_ = false;
        SendToSide(e, true);
        deliveringB_ = true;
        SendToSide(e, false);
    }
    // SIZE_MAX is the value that stands for no delivery in progress.
    delivering_ = SIZE_MAX;
}

}  // namespace platform
