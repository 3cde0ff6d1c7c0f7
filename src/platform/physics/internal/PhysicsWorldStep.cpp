/*
 * Advances the physics world by one step and keeps game objects and Bullet in agreement around it.
 * Changes in transforms and components are first pushed into the records and Bullet, then crowd
 * members near dynamic bodies are put into Bullet's world, the simulation runs, and the resulting
 * poses are written back. Trigger pairs and contacts are then compared with those of the previous
 * step to queue events, which are delivered last. The records remember the values last seen on
 * both sides, which is how a change by game code is told from one by the simulation. The grid must
 * be rebuilt after colliders move and before it is searched.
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

// ---- the step ----

bool PhysicsWorld::SyncCollider(std::int32_t slot) {
    // Compares the component with its record and does the least work the difference needs. The
    // result tells whether the shape or pose changed; a new layer or trigger flag alone still
    // returns false.
    ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
    // Registered only between OnEnable and OnDisable, and forgotten by its destructor.
    STRONDEL_ASSERT(Resolve<Collider>(r.collider) == r.component && r.component->Owner() == r.owner);
    const Collider& collider = *r.component;
    // The collider's own fields are plain fields, so they are compared at every step; its pose and
    // scale are read only when its transform changed since the last look.
    if (collider.isTrigger != r.trigger) {
        // The flag is stored before Restructure, and r.body is read after it: triggers stand
        // alone, so a flip can decide whether the collider belongs to a body.
        r.trigger = collider.isTrigger;
        Restructure(slot);
    }
    if (r.body < 0) {
        // A part of a body is skipped here, because SyncBody hands it the body's layer.
        const int layer = r.owner->layer();
        if (layer != r.layer) {
            r.layer = layer;
            ReaddStandalone(slot);
        }
    }
    const Transform& transform = *r.transform;
    const std::uint64_t stamp = transform.changeStamp();
    const bool moved = stamp != r.seenStamp;
    const ColliderFields fields = FieldsOf(collider);
    const bool edited = !(fields == r.fields);
    if (!moved && !edited) return false;
    bool changed = false;
    bool resize = edited;
    r.fields = fields;
    if (moved) {
        const glm::vec3 scale = transform.lossyScale();
        if (scale != r.scale) {
            r.scale = scale;
            resize = true;
        }
    }
    // A plain move keeps the old parameters, so the shape is not rebuilt. An edited field or a new
    // scale computes them again, and the shape is replaced only if they differ.
    const ShapeParams params = resize ? ParamsOf(collider, r.scale) : r.params;
    if (!(params == r.params)) {
        r.params = params;
        // Bullet objects hold bare pointers to their shape. The old one is kept aside and deleted
        // only after the standalone object or the body has been given the new one, or Bullet would
        // be left with a dangling pointer.
        btCollisionShape* old = r.shape;
        BuildShape(r, collider.shape());
        if (r.standalone) {
            r.standalone->setCollisionShape(r.shape);
        } else if (r.body >= 0) {
            RebuildBody(r.body);
        }
        delete old;
        changed = true;
    }
    if (moved) {
        // The stamp is stored even if the pose turns out not to be finite. Such a pose is ignored,
        // the last good one stays, and it is not looked at again until the transform changes.
        r.seenStamp = stamp;
        const glm::vec3 position = transform.position();
        const glm::quat rotation = transform.rotation();
        if ((position != r.position || rotation != r.rotation) && IsFinite(position) && IsFinite(rotation)) {
            r.position = position;
            r.rotation = rotation;
            changed = true;
        }
    }
    if (changed) {
        UpdateWorldShape(r);
        PlaceCollider(slot);
        // Marking the grid is enough: many crowd members can move in one sync, and a single
        // rebuild afterwards serves them together.
        if (r.crowd) gridDirty_ = true;
    }
    return changed;
}

// Pushes into Bullet only what differs from the record. WriteBackBodies stores Bullet's results in
// both the component and the record, so a mismatch here means game code wrote a value: if both
// held a velocity of 3 and the component now says 5, then 5 is sent.
void PhysicsWorld::SyncBody(std::int32_t slot) {
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    STRONDEL_ASSERT(Resolve<Rigidbody>(b.rigidbody) == b.component && b.component->Owner() == b.owner);
    Rigidbody* body = b.component;
    const SceneObject& object = *b.owner;
    bool rebuild = false;
    bool wokeUp = false;
    if (object.layer() != b.layer) {
        b.layer = object.layer();
        for (std::int32_t part : b.parts) colliders_[static_cast<std::size_t>(part)].layer = b.layer;
        rebuild = true;
    }
    const float mass = SafeMass(body->mass);
    if (body->isKinematic != b.kinematic || mass != b.mass) {
        // A kinematic body returns before the velocity comparison below, so its record can match
        // the component while Bullet holds something else. Turning dynamic therefore sends both
        // velocities even when they look unchanged.
        wokeUp = b.kinematic && !body->isKinematic;
        b.kinematic = body->isKinematic;
        b.mass = mass;
        rebuild = true;
    }
    if (body->useGravity != b.gravity) {
        b.gravity = body->useGravity;
        if (!b.kinematic) {
            b.rigid->setGravity(b.gravity ? ToBullet(gravity_) : btVector3(0.0f, 0.0f, 0.0f));
            // A sleeping body is not simulated, so without waking it the new gravity would have no
            // effect until something else disturbed it.
            b.rigid->activate(true);
        }
    }
    if (rebuild) RebuildBody(slot);
    // The reference is taken after RebuildBody, so it cannot refer to a rigid body that the
    // rebuild replaced.
    btRigidBody& rigid = *b.rigid;
    const Transform& transform = *b.transform;
    bool moved = false;
    glm::vec3 position = b.position;
    glm::quat rotation = b.rotation;
    if (transform.changeStamp() != b.seenStamp) {
        b.seenStamp = transform.changeStamp();
        position = transform.position();
        rotation = transform.rotation();
        // The stamp can change without the pose changing, so the values are compared too. A pose
        // that is not finite counts as no move and never reaches Bullet.
        moved = (position != b.position || rotation != b.rotation) && IsFinite(position) && IsFinite(rotation);
    }
    if (moved) {
        b.position = position;
        b.rotation = rotation;
    }
    if (moved && !b.inWorld) {
        // Only a crowd body is out of the world: it takes this pose when it goes in.
        b.poseStale = true;
    } else if (moved) {
        const btTransform pose(ToBullet(rotation), ToBullet(position));
        rigid.setWorldTransform(pose);
        // A dynamic body moved by its transform is teleported; a kinematic one is swept, so Bullet
        // gives it the velocity of the move.
        if (!b.kinematic) {
            // Bullet derives a kinematic body's velocity from the gap between its interpolation
            // transform and its new pose, so that one must keep the old value: a move of 0.2 in a
            // step of 0.02 seconds gives 10 units per second. For a teleported body the gap is
            // closed.
            rigid.setInterpolationWorldTransform(pose);
            rigid.activate(true);
        }
    }
    if (b.kinematic) {
        // A force on a kinematic body is dropped, or it would pile up and be released at once when
        // the body turned dynamic.
        if (body->pendingForce_ != glm::vec3(0.0f)) body->pendingForce_ = glm::vec3(0.0f);
        return;
    }
    const glm::vec3 velocity = Finite(body->velocity, glm::vec3(0.0f));
    if (velocity != b.velocity || wokeUp) {
        b.velocity = velocity;
        rigid.setLinearVelocity(ToBullet(velocity));
        rigid.activate(true);
    }
    const glm::vec3 angular = Finite(body->angularVelocity, glm::vec3(0.0f));
    if (angular != b.angularVelocity || wokeUp) {
        b.angularVelocity = angular;
        rigid.setAngularVelocity(ToBullet(angular));
        rigid.activate(true);
    }
    const glm::vec3 force = body->pendingForce_;
    // A force counts once, so it is cleared as it is taken, even if it is not finite and gets
    // ignored. Bullet adds it to the body's total, which lasts until the next step, so a
    // SyncTransforms in between does not lose it.
    body->pendingForce_ = glm::vec3(0.0f);
    if (force != glm::vec3(0.0f) && IsFinite(force)) {
        rigid.applyCentralForce(ToBullet(force));
        rigid.activate(true);
    }
    // Read after the game's own changes and before the solver runs. FindContacts needs this speed
    // of approach, because after the step a body that hit something has already been slowed or
    // turned round.
    b.approach = ToGlm(rigid.getLinearVelocity());
}

bool PhysicsWorld::WriteBackBodies() {
    movedBodies_.clear();
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        BodyRecord& b = bodies_[i];
        // Sleeping bodies have not moved and kinematic ones are led by their transforms, so
        // neither is written back. Skipping them also keeps their transforms' stamps unchanged.
        if (!b.rigid || b.kinematic || !b.rigid->isActive()) continue;
        Rigidbody* body = b.component;
        STRONDEL_ASSERT(Resolve<Rigidbody>(b.rigidbody) == body && body->Owner() == b.owner);
        Transform& transform = body->Owner()->transform();
        const btTransform& pose = b.rigid->getWorldTransform();
        transform.SetPosition(ToGlm(pose.getOrigin()));
        transform.SetRotation(ToGlm(pose.getRotation()));
        // What the transform reads back, so the next step can tell a move by game code.
        b.position = transform.position();
        b.rotation = transform.rotation();
        b.seenStamp = transform.changeStamp();
        body->velocity = b.velocity = ToGlm(b.rigid->getLinearVelocity());
        body->angularVelocity = b.angularVelocity = ToGlm(b.rigid->getAngularVelocity());
        // Bullet computed its boxes before it moved the bodies in this step. Without this the
        // broadphase would still hold the box from the start of the step.
        bullet_->world.updateSingleAabb(b.rigid);
        movedBodies_.push_back(static_cast<std::int32_t>(i));
    }
    return !movedBodies_.empty();
}

namespace {

// A horde's components, objects and transforms lie all over the heap, and the sync does little
// with each: their lines are asked for a few records ahead, so the misses overlap. Only the first
// lines of each, where what the sync reads lies: more would overrun the misses a core can have
// outstanding and be dropped.
constexpr std::size_t kPrefetchAhead = 12;

void PrefetchLines(const void* object, std::size_t bytes) {
    const auto* start = static_cast<const char*>(object);
    // One request per 64 bytes: 192 bytes ask for the lines at offsets 0, 64 and 128. A prefetch
    // is a hint that cannot fault, so running past the end of a small object does no harm.
    for (std::size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(start + offset);
}

template <class Record>
void PrefetchAhead(const std::vector<Record>& records, std::size_t i) {
    // The last twelve records have nothing that far ahead, so the loop ends without further
    // requests.
    if (i + kPrefetchAhead >= records.size()) return;
    const Record& ahead = records[i + kPrefetchAhead];
    if (!ahead.component) return;
    PrefetchLines(ahead.component, std::min<std::size_t>(sizeof(*ahead.component), 192));
    PrefetchLines(ahead.owner, 192);
    PrefetchLines(ahead.transform, 256);
}

}  // namespace

void PhysicsWorld::SyncAll() {
    crowdAskers_.clear();
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        PrefetchAhead(colliders_, i);
        if (colliders_[i].collider.IsNone()) continue;
        SyncCollider(static_cast<std::int32_t>(i));
        // The record is read after SyncCollider, which may just have changed its trigger flag.
        // Crowd solids are left out of crowdAskers_, since in FindCrowdPairs the triggers come
        // looking for them.
        const ColliderRecord& r = colliders_[i];
        if (!r.collider.IsNone() && (r.trigger || !r.crowd)) crowdAskers_.push_back(static_cast<std::int32_t>(i));
    }
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        PrefetchAhead(bodies_, i);
        if (bodies_[i].rigid) SyncBody(static_cast<std::int32_t>(i));
    }
}

void PhysicsWorld::SyncMovedColliders() {
    // Walks an object and its descendants; the lambda receives itself as an argument because it
    // cannot name itself. With one moved body below another, a collider is visited twice, but the
    // second visit finds its stamp already seen and returns early.
    const auto visit = [this](const SceneObject& object, const auto& self) -> void {
        for (const auto& component : object.components()) {
            const Behaviour* behaviour = component->AsBehaviour();
            const auto* collider = behaviour ? dynamic_cast<const Collider*>(behaviour) : nullptr;
            if (collider && Owns(*collider)) SyncCollider(collider->physicsSlot_);
        }
        for (const auto& child : object.children()) self(*child, self);
    };
    for (const std::int32_t slot : movedBodies_) {
        const BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
        if (b.owner) visit(*b.owner, visit);
    }
}

// Brings queries up to date with the transforms without simulating. Bullet's boxes and the grid
// both need refreshing, as OverlapSphere searches the two.
void PhysicsWorld::SyncTransforms() {
    if (!bullet_) return;
    SyncAll();
    bullet_->world.updateAabbs();
    if (gridDirty_) RebuildGrid();
}

void PhysicsWorld::Step(float seconds) {
    if (inStep_) {
        Log::Error("A physics step was asked for inside a physics callback; it was refused");
        return;
    }
    if (!bullet_ || !std::isfinite(seconds) || seconds <= 0.0f) return;
    // The scope lasts through Deliver, so a callback that asks for another step is refused by the
    // test above.
    StepScope scope(inStep_);
    const double start = ThreadCpuMilliseconds();
    SyncAll();
    if (gridDirty_) RebuildGrid();
    // Needs the synced poses and a fresh grid, and must come before the simulation: a crowd member
    // put into Bullet's world later could not collide in this step.
    MaterialiseNearDynamics(seconds);
    // With zero substeps Bullet advances by exactly the time given in one go, rather than dividing
    // it into fixed steps and carrying the remainder over.
    bullet_->world.stepSimulation(seconds, 0);
    // Bodies moved: every collider that rides on one (its parts, triggers on its object, colliders
    // below it) is placed again, so this step's pairs are where the bodies ended up.
    if (WriteBackBodies()) SyncMovedColliders();
    if (gridDirty_) RebuildGrid();
    events_.clear();
    FindTriggerPairs();
    FindContacts();
    // The callbacks are the game's time, not the physics'.
    stepMilliseconds_ += ThreadCpuMilliseconds() - start;
    // Both searches are finished by now, so a callback that changes the world cannot disturb the
    // arrays they walk.
    Deliver();
}

// Bullet's pair cache and the crowd grid supply candidates, the exact overlap test decides, and
// the sorted result is merged with the last step's pairs to tell exits, enters and stays apart.
void PhysicsWorld::FindTriggerPairs() {
    scratchPairs_.clear();
    btBroadphasePairArray& pairs = bullet_->broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        // Triggers always stand alone, so a pair of two bodies has none.
        const bool triggerA =
            a->getUserIndex2() == kColliderObject && colliders_[static_cast<std::size_t>(a->getUserIndex())].trigger;
        const bool triggerB =
            b->getUserIndex2() == kColliderObject && colliders_[static_cast<std::size_t>(b->getUserIndex())].trigger;
        if (!triggerA && !triggerB) continue;
        auto partsOf = [this](const btCollisionObject* o, std::int32_t& single, const std::int32_t*& first,
                              std::size_t& count) {
            if (o->getUserIndex2() == kColliderObject) {
                // The slot is stored in the caller's variable because the returned pointer refers
                // to it; a local here would be gone by the time the loops read it.
                single = o->getUserIndex();
                first = &single;
                count = 1;
            } else {
                const BodyRecord& body = bodies_[static_cast<std::size_t>(o->getUserIndex())];
                first = body.parts.data();
                count = body.parts.size();
            }
        };
        std::int32_t singleA = -1, singleB = -1;
        const std::int32_t* partsA = nullptr;
        const std::int32_t* partsB = nullptr;
        std::size_t countA = 0, countB = 0;
        partsOf(a, singleA, partsA, countA);
        partsOf(b, singleB, partsB, countB);
        for (std::size_t x = 0; x < countA; ++x) {
            const ColliderRecord& ra = colliders_[static_cast<std::size_t>(partsA[x])];
            for (std::size_t y = 0; y < countB; ++y) {
                const ColliderRecord& rb = colliders_[static_cast<std::size_t>(partsB[y])];
                if (!ra.trigger && !rb.trigger) continue;
                if (ra.pairKey == rb.pairKey) continue;
                // Layers are bits: for layers 3 and 5 this looks at bit 5 of entry 3. Only A's
                // entry is read and Bullet decides which side is A, so the table has to be
                // symmetric.
                if ((layerMasks_[static_cast<unsigned>(ra.layer) & 31u] &
                     (1u << (static_cast<unsigned>(rb.layer) & 31u))) == 0)
                    continue;
                if (!WorldShape::Overlap(ra.world, rb.world)) continue;
                scratchPairs_.push_back(KeyOf(partsA[x], partsB[y]));
            }
        }
    }
    // Must come before the sort. A crowd member that was put into Bullet's world can be found by
    // the pair cache as well as the grid, and the duplicate key is removed below.
    FindCrowdPairs();
    std::sort(scratchPairs_.begin(), scratchPairs_.end());
    scratchPairs_.erase(std::unique(scratchPairs_.begin(), scratchPairs_.end()), scratchPairs_.end());

    auto makeEvent = [this](EventKind kind, std::uint64_t key) {
        Event e;
        e.kind = kind;
        // The key holds one slot in each half: 0x0000000300000007 gives a = 3 and b = 7. Serials
        // and handles go along because a slot number alone could come to mean another collider
        // once callbacks run.
        e.a = static_cast<std::int32_t>(key >> 32);
        e.b = static_cast<std::int32_t>(key & 0xFFFFFFFFu);
        const ColliderRecord& ra = colliders_[static_cast<std::size_t>(e.a)];
        const ColliderRecord& rb = colliders_[static_cast<std::size_t>(e.b)];
        e.serialA = ra.serial;
        e.serialB = rb.serial;
        e.colliderA = ra.collider;
        e.colliderB = rb.collider;
        events_.push_back(e);
    };
    // Exits first, then enters, then stays, each in pair order.
    for (EventKind kind : {EventKind::TriggerExit, EventKind::TriggerEnter, EventKind::TriggerStay}) {
        // Both lists are sorted, so one walk side by side sorts out the keys. With old pairs 10,
        // 20 and new pairs 20, 30, key 10 is an exit, 30 an enter and 20 a stay. The walk is
        // repeated per kind to get the events in that order.
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < triggerPairs_.size() || j < scratchPairs_.size()) {
            if (j == scratchPairs_.size() || (i < triggerPairs_.size() && triggerPairs_[i] < scratchPairs_[j])) {
                if (kind == EventKind::TriggerExit) makeEvent(kind, triggerPairs_[i]);
                ++i;
            } else if (i == triggerPairs_.size() || scratchPairs_[j] < triggerPairs_[i]) {
                if (kind == EventKind::TriggerEnter) makeEvent(kind, scratchPairs_[j]);
                ++j;
            } else {
                if (kind == EventKind::TriggerStay) makeEvent(kind, scratchPairs_[j]);
                ++i;
                ++j;
            }
        }
    }
    // This step's pairs become the ones to compare with next time, and the old vector's memory is
    // reused as scratch.
    triggerPairs_.swap(scratchPairs_);
}

void PhysicsWorld::FindContacts() {
    scratchContacts_.clear();
    auto slotOf = [this](const btCollisionObject* o, int childIndex) -> std::int32_t {
        if (o->getUserIndex2() == kColliderObject) return o->getUserIndex();
        const BodyRecord& body = bodies_[static_cast<std::size_t>(o->getUserIndex())];
        if (body.parts.empty()) return -1;
        const auto index = static_cast<std::size_t>(childIndex);
        // For a body of several parts the child index picks the part that was touched. An index
        // outside the list, such as -1, falls back to the first part.
        return childIndex >= 0 && index < body.parts.size() ? body.parts[index] : body.parts.front();
    };
    auto byKey = [](const Contact& c, std::uint64_t key) { return c.key < key; };
    btCollisionDispatcher& dispatcher = bullet_->dispatcher;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& point = manifold->getContactPoint(k);
            const std::int32_t slotA = slotOf(a, point.m_index0);
            const std::int32_t slotB = slotOf(b, point.m_index1);
            if (slotA < 0 || slotB < 0 || slotA == slotB) continue;
            const std::uint64_t key = KeyOf(slotA, slotB);
            // Bullet keeps points whose surfaces have drifted slightly apart. A new pair must come
            // within the slop, but a pair already touching stays as long as Bullet keeps a point
            // for it, so a small wobble does not cause repeated enter events.
            if (point.getDistance() > kContactSlop) {
                const auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key, byKey);
                if (it == contacts_.end() || it->key != key) continue;
            }
            // Bullet's normal points from b towards a; ours towards the lower slot.
            const glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
            // With slotA = 7 and slotB = 3 Bullet's normal points towards 7, so it is negated to
            // point towards 3.
            scratchContacts_.push_back({key, ToGlm(point.getPositionWorldOnB()), slotA < slotB ? normal : -normal});
        }
    }
    std::sort(scratchContacts_.begin(), scratchContacts_.end(),
              [](const Contact& x, const Contact& y) { return x.key < y.key; });
    // A box lying on several points still makes one contact per pair. The sort does not order
    // equal keys, so which of the points survives is not fixed.
    scratchContacts_.erase(std::unique(scratchContacts_.begin(), scratchContacts_.end(),
                                       [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                           scratchContacts_.end());
    // A dynamic body's velocity from before the solver turned it round; a kinematic one's from
    // its move in this step.
    auto velocityOf = [this](std::int32_t slot) {
        const ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
        if (r.body < 0) return glm::vec3(0.0f);
        const BodyRecord& body = bodies_[static_cast<std::size_t>(r.body)];
        return body.kinematic ? ToGlm(body.rigid->getLinearVelocity()) : body.approach;
    };
    for (const Contact& contact : scratchContacts_) {
        const auto it = std::lower_bound(contacts_.begin(), contacts_.end(), contact.key, byKey);
        // A pair known from the last step makes no event. One that has ended just drops out of
        // contacts_, so touching again later counts as a new enter.
        if (it != contacts_.end() && it->key == contact.key) continue;
        Event e;
        e.kind = EventKind::CollisionEnter;
        e.a = static_cast<std::int32_t>(contact.key >> 32);
        e.b = static_cast<std::int32_t>(contact.key & 0xFFFFFFFFu);
        const ColliderRecord& ra = colliders_[static_cast<std::size_t>(e.a)];
        const ColliderRecord& rb = colliders_[static_cast<std::size_t>(e.b)];
        e.serialA = ra.serial;
        e.serialB = rb.serial;
        e.colliderA = ra.collider;
        e.colliderB = rb.collider;
        e.point = contact.point;
        e.normal = contact.normal;
        // The velocity of a as seen from b: a body falling at (0, -5, 0) onto a collider without a
        // body gives (0, -5, 0) if the body is a, and (0, 5, 0) if it is b.
        e.relativeVelocity = velocityOf(e.a) - velocityOf(e.b);
        events_.push_back(e);
    }
    // Comes after the loops above, which still need the previous step's contacts for both the slop
    // test and the enter test.
    contacts_.swap(scratchContacts_);
}

// ---- the crowd ----

void PhysicsWorld::SetCrowdBroadphase(CrowdBroadphase design) {
    if (design == crowdDesign_) return;
    crowdDesign_ = design;
    // In deferred mode Bullet does not look for pairs whenever a box is updated but gathers them
    // in its collision pass. The objects are then added again under the new design.
    EnsureBullet().broadphase.m_deferedcollide = design == CrowdBroadphase::DeferredTree;
    ReaddAll();
}

void PhysicsWorld::RebuildGrid() {
    // The grid is filled from nothing rather than patched, and crowdTriggers_ is counted in the
    // same pass so that FindCrowdPairs can rely on it. Build comes after the last Add and before
    // any search.
    grid_.Clear();
    crowdTriggers_ = 0;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        const ColliderRecord& r = colliders_[i];
        if (!r.crowd || r.collider.IsNone()) continue;
        glm::vec3 min, max;
        r.world.Bounds(min, max);
        grid_.Add(static_cast<std::int32_t>(i), min, max);
        if (r.trigger) ++crowdTriggers_;
    }
    grid_.Build();
    gridDirty_ = false;
}

void PhysicsWorld::SetInWorld(std::uint32_t owner, bool in) {
    if ((owner & kBodyOwner) != 0) {
        // The owner number is a body slot when the kBodyOwner bit is set and a collider slot
        // otherwise. Asking for the state it is already in does nothing, so callers may repeat a
        // request.
        const std::int32_t slot = static_cast<std::int32_t>(owner & ~kBodyOwner);
        BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
        if (!b.rigid || !b.crowd || b.inWorld == in) return;
        if (in) {
            // Its velocity comes from its moves while it is in: none before.
            b.poseStale = true;
            AddRigid(b);
        } else {
            bullet_->world.removeRigidBody(b.rigid);
            b.inWorld = false;
        }
        return;
    }
    ColliderRecord& r = colliders_[owner];
    if (!r.standalone || !r.crowd || r.inWorld == in) return;
    if (in) {
        bullet_->world.addCollisionObject(r.standalone, GroupOf(r.layer), MaskOf(r.layer));
        bullet_->world.updateSingleAabb(r.standalone);
    } else {
        bullet_->world.removeCollisionObject(r.standalone);
    }
    r.inWorld = in;
}

void PhysicsWorld::MaterialiseNearDynamics(float seconds) {
    scratchMaterialised_.clear();
    if (grid_.size() > 0) {
        for (const BodyRecord& b : bodies_) {
            if (!b.rigid || b.kinematic || !b.inWorld) continue;
            btVector3 low, high;
            b.rigid->getAabb(low, high);
            // Where it can get to in this step, and a margin for the contact slop.
            const glm::vec3 reach = glm::abs(ToGlm(b.rigid->getLinearVelocity())) * seconds + glm::vec3(0.1f);
            const glm::vec3 min = ToGlm(low) - reach;
            const glm::vec3 max = ToGlm(high) + reach;
            if (!IsFinite(min) || !IsFinite(max)) continue;
            grid_.Query(min, max, [this, &b](std::int32_t slot) {
                const ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
                // Crowd triggers stay out of Bullet's world here, since FindCrowdPairs finds their
                // overlaps through the grid.
                if (r.collider.IsNone() || !r.crowd || r.trigger || !LayersPair(b.layer, r.layer)) return;
                // A part stands for its whole body, so several parts in reach yield the same
                // number and the duplicates are removed after sorting.
                scratchMaterialised_.push_back(r.body >= 0 ? kBodyOwner | static_cast<std::uint32_t>(r.body)
                                                           : static_cast<std::uint32_t>(slot));
            });
        }
        std::sort(scratchMaterialised_.begin(), scratchMaterialised_.end());
        scratchMaterialised_.erase(std::unique(scratchMaterialised_.begin(), scratchMaterialised_.end()),
                                   scratchMaterialised_.end());
    }
    // Members no longer in reach leave first; the binary search depends on the sort above. If the
    // grid is empty the new list is empty too, and whatever was put in before is taken out.
    for (std::uint32_t owner : materialised_) {
        if (!std::binary_search(scratchMaterialised_.begin(), scratchMaterialised_.end(), owner)) {
            SetInWorld(owner, false);
        }
    }
    for (std::uint32_t owner : scratchMaterialised_) SetInWorld(owner, true);
    materialised_.swap(scratchMaterialised_);
}

// The pairs with a trigger that have a crowd member on one side. A crowd solid is found by the
// triggers, and a solid outside the crowd looks only while the crowd has triggers.
void PhysicsWorld::FindCrowdPairs() {
    if (grid_.size() == 0) return;
    for (const std::int32_t self : crowdAskers_) {
        const ColliderRecord& ra = colliders_[static_cast<std::size_t>(self)];
        // A solid outside the crowd can form a trigger pair only with a crowd trigger, so with
        // none of those its search is skipped.
        if (ra.collider.IsNone() || (!ra.trigger && (ra.crowd || crowdTriggers_ == 0))) continue;
        glm::vec3 min, max;
        ra.world.Bounds(min, max);
        grid_.Query(min, max, [&](std::int32_t other) {
            if (other == self) return;
            const ColliderRecord& rb = colliders_[static_cast<std::size_t>(other)];
            if (rb.collider.IsNone() || !rb.crowd) return;
            if (!ra.trigger && !rb.trigger) return;
            if (ra.pairKey == rb.pairKey || !LayersPair(ra.layer, rb.layer)) return;
            if (!WorldShape::Overlap(ra.world, rb.world)) return;
            // Two crowd triggers find each other from both sides. The second find is harmless,
            // because FindTriggerPairs sorts the keys and removes repeats.
            scratchPairs_.push_back(KeyOf(self, other));
        });
    }
}

}  // namespace platform
