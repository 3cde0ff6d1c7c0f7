/*
 * Keeps collider and body records in reusable slots and mirrors them into a Bullet world that is
 * created at the first registration. A new collider's pose and fields are copied into its record
 * and turned into a bounded Bullet shape, which then becomes a part of the body on the same object
 * or gets a static collision object of its own. The slot is stored in the Bullet object's user
 * index, so pair checks get back to the record. Standalone colliders and kinematic bodies on crowd
 * layers are not added to Bullet on registration; they mark the grid dirty instead.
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

namespace {

// Bullet's allocations go through the global operator new, so allocation counters see them, and
// small blocks are kept on free lists by size when Bullet gives them back: a collider enabled
// again, or a crowd member put back into the world, takes the shape, object, proxy and tree node
// blocks the last one left, instead of going to the heap every time. Physics runs on one thread.
constexpr std::size_t kBlockHeader = 16;  // keeps Bullet's own 16-byte alignment
constexpr std::size_t kBlockGrain = 16;
// Larger requests get size class 0 and go straight to operator new and back to operator delete.
constexpr std::size_t kLargestKept = 1024;
// Lies over the block's header while the block is on a free list. The link overwrites the size
// class stored there, so the class has to be written again when the block is handed out.
struct FreeBlock {
    FreeBlock* next;
};
// One list head per size class, 1024 / 16 + 1 = 65 in all. Entry 0 stays null, because class 0
// blocks are not kept.
FreeBlock* g_freeBlocks[kLargestKept / kBlockGrain + 1] = {};

// Rounds the size up to a class of 16-byte steps: 100 bytes give (100 + 15) / 16 = class 7, which
// holds 112. It takes the most recently freed block of that class if there is one. The lists have
// no lock, so calls must not overlap.
void* BulletAllocate(size_t size) {
    const std::size_t sizeClass = size <= kLargestKept ? (size + kBlockGrain - 1) / kBlockGrain : 0;
    char* block = nullptr;
    if (sizeClass != 0 && g_freeBlocks[sizeClass]) {
        FreeBlock* kept = g_freeBlocks[sizeClass];
        g_freeBlocks[sizeClass] = kept->next;
        block = reinterpret_cast<char*>(kept);
    } else {
        // A kept class gets its full size rather than the size asked for, so that the block fits
        // any later request of the class: 100 bytes allocate 16 + 112, which a request for 110 can
        // reuse.
        block = static_cast<char*>(::operator new(kBlockHeader + (sizeClass != 0 ? sizeClass * kBlockGrain : size)));
    }
    *reinterpret_cast<std::size_t*>(block) = sizeClass;
    return block + kBlockHeader;
}

void BulletFree(void* memory) {
    if (!memory) return;
    char* block = static_cast<char*>(memory) - kBlockHeader;
    // Must be read before the link is written below, since both occupy the first bytes of the
    // block.
    const std::size_t sizeClass = *reinterpret_cast<std::size_t*>(block);
    if (sizeClass == 0) {
        ::operator delete(block);
        return;
    }
    auto* kept = reinterpret_cast<FreeBlock*>(block);
    kept->next = g_freeBlocks[sizeClass];
    g_freeBlocks[sizeClass] = kept;
}

// Numbers the worlds as they are constructed, starting at 1. The Owns checks compare it, so a slot
// number that a component kept from an earlier world is not mistaken for one of this world.
std::uint32_t g_runs = 0;

btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPoolSize;
    return info;
}

// Triggers never get contact points: the trigger pairs are tested exactly instead.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // One trigger in the pair is enough to drop it, because the two flag sets are joined before
    // the test.
    if (((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0) return;
    const PhysicsWorld* world = PhysicsWorld::Instance();
    // The pair cache was filtered when the pair was first found; this judges the pair again by the
    // records as they are now.
    if (world && !world->MayPair(*a, *b)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

PhysicsWorld::Bullet::Bullet(const PhysicsWorld& owner)
    : configuration(PoolSizes()), dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
    filter.world = &owner;
    // The filter has to be in place before the first object is added, since a pair found without
    // it would not be filtered afterwards.
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(&NearCallback);
    // Colliders without a body are updated by hand when they move; Bullet updates the rest.
    world.setForceUpdateAllAabbs(false);

    // Bullet stretches a moving object's tree box ahead by half its size times this factor, so 2
    // adds one full box width in the direction of the move. The object then goes back into the
    // tree less often, at the price of some looser overlaps.
    broadphase.m_prediction = 2.0f;
    queryStack.reserve(128);
}

// Returns null when no engine is current, so callers have to check; Require throws instead.
PhysicsWorld* PhysicsWorld::Instance() {
    Engine* engine = Engine::Current();
    return engine ? &engine->systems().physics : nullptr;
}

PhysicsWorld& PhysicsWorld::Require() {
    PhysicsWorld* world = Instance();
    if (!world || !Engine::Current()) throw NullReferenceError("No Engine is running, so there is no physics world");
    return *world;
}

// All bits set means that each layer collides with all layers, itself included, until
// SetLayersCollide clears a bit.
PhysicsWorld::PhysicsWorld() : runId_(++g_runs) { layerMasks_.fill(0xFFFFFFFFu); }

// Objects leave the world before they are deleted, because the world holds plain pointers to them.
// Shapes go last, after the bodies, compounds and standalone objects that refer to them. Freed
// slots hold null pointers and are passed over.
PhysicsWorld::~PhysicsWorld() {
    if (!bullet_) return;
    for (BodyRecord& b : bodies_) {
        if (!b.rigid) continue;
        if (b.inWorld) bullet_->world.removeRigidBody(b.rigid);
        delete b.rigid;
        delete b.compound;
    }
    for (ColliderRecord& r : colliders_) {
        if (r.standalone) {
            if (r.inWorld) bullet_->world.removeCollisionObject(r.standalone);
            delete r.standalone;
        }
        delete r.shape;
    }
}

PhysicsWorld::Bullet& PhysicsWorld::EnsureBullet() {
    if (!bullet_) {
        // Before Bullet's first allocation, and never changed after.
        static const bool routed = [] {
            // A block from Bullet's default allocator has no header of ours, so BulletFree would
            // read a wrong size class from it. The static local makes this happen once per
            // process, however many worlds follow.
            btAlignedAllocSetCustom(&BulletAllocate, &BulletFree);
            return true;
        }();
        (void)routed;
        bullet_ = std::make_unique<Bullet>(*this);
        // Gravity set before Bullet existed was only stored in gravity_ and reaches the world
        // here.
        bullet_->world.setGravity(ToBullet(gravity_));
        // The step's lists swap and grow with the ring of enemies round a trigger: room for a
        // large one from the start, so a growing horde does not reallocate them step after step.
        for (auto* pairs : {&triggerPairs_, &scratchPairs_}) pairs->reserve(kReservedPairs);
        events_.reserve(kReservedPairs);
        contacts_.reserve(kReservedContacts);
        scratchContacts_.reserve(kReservedContacts);
    }
    return *bullet_;
}

// Gives the same key for both orders, with the lower slot in the upper half: (7, 3) and (3, 7)
// both give 3 << 32 | 7. EndPairsOf takes the key apart in that order. Going through 32 unsigned
// bits keeps a sign from spreading into the other half.
std::uint64_t PhysicsWorld::KeyOf(std::int32_t a, std::int32_t b) {
    const auto low = static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::min(a, b)));
    const auto high = static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::max(a, b)));
    return (low << 32) | high;
}

namespace {

// A slot from the free list threaded through `records`, or a new one at the end.
template <class Record>
std::int32_t TakeSlot(std::vector<Record>& records, std::int32_t& freeHead) {
    // A negative head means that the free list is empty. A reused record still holds what its last
    // owner left in the fields that were not reset, so the caller has to set them.
    if (freeHead >= 0) {
        const std::int32_t slot = freeHead;
        freeHead = records[static_cast<std::size_t>(slot)].nextFree;
        records[static_cast<std::size_t>(slot)].nextFree = -1;
        return slot;
    }
    // This may move the whole array, so a reference to a record taken before the call is no longer
    // valid afterwards. AddCollider and AddBody take theirs after it.
    records.emplace_back();
    return static_cast<std::int32_t>(records.size() - 1);
}

}  // namespace

std::int32_t PhysicsWorld::AllocateCollider() { return TakeSlot(colliders_, freeCollider_); }

std::int32_t PhysicsWorld::AllocateBody() { return TakeSlot(bodies_, freeBody_); }

// The slot counts only if it was given out by this world, lies in range and still names this
// collider. The last test fails for a freed slot, whose id is cleared, and for one that another
// collider has taken since.
bool PhysicsWorld::Owns(const Collider& collider) const {
    const std::int32_t slot = collider.physicsSlot_;
    return collider.physicsWorld_ == runId_ && slot >= 0 && static_cast<std::size_t>(slot) < colliders_.size() &&
           colliders_[static_cast<std::size_t>(slot)].collider == collider.Id();
}

bool PhysicsWorld::Owns(const Rigidbody& body) const {
    const std::int32_t slot = body.physicsSlot_;
    return body.physicsWorld_ == runId_ && slot >= 0 && static_cast<std::size_t>(slot) < bodies_.size() &&
           bodies_[static_cast<std::size_t>(slot)].rigidbody == body.Id();
}

// ---- shapes ----

PhysicsWorld::ShapeParams PhysicsWorld::ParamsOf(const Collider& collider, const glm::vec3& rawScale) const {
    // Each factor is finite, but a size times a scale can still overflow to infinity, and an
    // infinite shape turns whatever touches it into NaN. Nothing in a level comes near this.
    static constexpr float kLargest = 1.0e6f;
    const auto bounded = [](float v) { return std::clamp(v, -kLargest, kLargest); };
    const glm::vec3 scale = Finite(rawScale, glm::vec3(1.0f));
    const glm::vec3 size = glm::abs(scale);
    ShapeParams p;
    // Uses the signed scale, so a mirrored object mirrors its collider's centre as well; the sizes
    // below use the absolute scale.
    const glm::vec3 offset = Finite(collider.center, glm::vec3(0.0f)) * scale;
    p.offset = glm::vec3(bounded(offset.x), bounded(offset.y), bounded(offset.z));
    switch (collider.shape()) {
        case ColliderShape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            const float largest = std::max(size.x, std::max(size.y, size.z));
            // The largest axis decides: radius 0.5 under scale (1, -3, 2) gives 0.5 * 3 = 1.5. A
            // negative radius counts as its absolute value.
            p.radius = std::clamp(std::fabs(Finite(sphere.radius, 0.5f)) * largest, kMinimumSize, kLargest);
            break;
        }
        case ColliderShape::Box: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            p.halfExtents = glm::clamp(0.5f * glm::abs(Finite(box.size, glm::vec3(1.0f))) * size,
                                       glm::vec3(kMinimumSize), glm::vec3(kLargest));
            break;
        }
        case ColliderShape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            // A direction outside 0 to 2 is treated as 1, the y axis, which also keeps the
            // indexing of size in range.
            const int d = capsule.direction >= 0 && capsule.direction <= 2 ? capsule.direction : 1;
            // The two axes across the capsule, wrapped round: for direction 1 they are 2 and 0.
            // The larger one scales the radius, the axis along the capsule scales the height.
            const float radial = std::max(size[(d + 1) % 3], size[(d + 2) % 3]);
            p.direction = d;
            p.radius = std::clamp(std::fabs(Finite(capsule.radius, 0.5f)) * radial, kMinimumSize, kLargest);
            const float height = std::min(std::fabs(Finite(capsule.height, 2.0f)) * size[d], 2.0f * kLargest);
            // Half the distance between the centres of the end caps. With radius 0.5, height 2 and
            // scale (2, 1, 1) along y, the radius becomes 1 and the height stays 2, so 1 - 1 = 0
            // and the capsule is a sphere. The lower bound covers capsules wider than they are
            // high.
            p.halfSegment = std::max(0.0f, 0.5f * height - p.radius);
            break;
        }
    }
    return p;
}

// Copies the fields as they are set, before scaling and bounding, so they can be compared with the
// component's values directly. Fields that the shape does not use keep their defaults.
PhysicsWorld::ColliderFields PhysicsWorld::FieldsOf(const Collider& collider) {
    ColliderFields f;
    f.center = collider.center;
    switch (collider.shape()) {
        case ColliderShape::Sphere:
            f.radius = static_cast<const SphereCollider&>(collider).radius;
            break;
        case ColliderShape::Box:
            f.size = static_cast<const BoxCollider&>(collider).size;
            break;
        case ColliderShape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            f.radius = capsule.radius;
            f.height = capsule.height;
            f.direction = capsule.direction;
            break;
        }
    }
    return f;
}

// Overwrites r.shape without deleting it, so a record that already has a shape must give it up
// first. The sizes come from r.params, which must be filled in before.
void PhysicsWorld::BuildShape(ColliderRecord& r, ColliderShape kind) {
    const ShapeParams& p = r.params;
    switch (kind) {
        case ColliderShape::Sphere:
            r.shape = new btSphereShape(p.radius);
            break;
        case ColliderShape::Box:
            r.shape = new btBoxShape(ToBullet(p.halfExtents));
            break;
        case ColliderShape::Capsule: {
            // Bullet's capsule height is the distance between the cap centres, without the caps,
            // so it is twice the half segment and may be zero.
            const float height = 2.0f * p.halfSegment;
            if (p.direction == 0) {
                r.shape = new btCapsuleShapeX(p.radius, height);
            } else if (p.direction == 2) {
                r.shape = new btCapsuleShapeZ(p.radius, height);
            } else {
                r.shape = new btCapsuleShape(p.radius, height);
            }
            break;
        }
    }
}

// Combines the record's pose with its parameters. The offset already contains the scale, so it is
// only rotated here. Bullet is not told: PlaceCollider carries the result over for standalone
// colliders, and w.kind is set at registration.
void PhysicsWorld::UpdateWorldShape(ColliderRecord& r) {
    WorldShape& w = r.world;
    w.centre = r.params.offset == glm::vec3(0.0f) ? r.position : r.position + r.rotation * r.params.offset;
    w.rotation = r.rotation;
    w.halfExtents = r.params.halfExtents;
    w.radius = r.params.radius;
    w.direction = r.params.direction;
    w.halfSegment = r.params.halfSegment;
}

// ---- standalone colliders and bodies in Bullet ----

void PhysicsWorld::MakeStandalone(std::int32_t slot) {
    ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
    if (r.standalone) return;
    Bullet& bullet = EnsureBullet();
    auto* object = new btCollisionObject();
    object->setCollisionShape(r.shape);
    // The slot and the kind of record together let MayPair find the record. Both have to be set
    // before the object is added, because adding it can already produce pairs.
    object->setUserIndex(slot);
    object->setUserIndex2(kColliderObject);
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              (r.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    object->setWorldTransform(btTransform(ToBullet(r.world.rotation), ToBullet(r.world.centre)));
    // Bullet leaves sleeping objects' boxes alone; PlaceCollider updates this one when it moves.
    object->forceActivationState(ISLAND_SLEEPING);
    r.standalone = object;
    r.crowd = IsCrowdLayer(r.layer);
    // A crowd collider still gets its object, but stays out of Bullet's broadphase and is left to
    // the grid.
    if (!r.crowd) {
        bullet.world.addCollisionObject(object, GroupOf(r.layer), MaskOf(r.layer));
        r.inWorld = true;
    }
    gridDirty_ = true;
}

void PhysicsWorld::DropStandalone(std::int32_t slot) {
    ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
    if (!r.standalone) return;
    // Only an object that was added is removed; one of the crowd never entered the world here. The
    // shape stays with the record, because a collision object does not own its shape.
    if (r.inWorld) bullet_->world.removeCollisionObject(r.standalone);
    delete r.standalone;
    r.standalone = nullptr;
    r.inWorld = false;
    if (r.crowd) gridDirty_ = true;
    r.crowd = false;
}

// Bullet filters a pair once, when it first finds it: a change of layer, trigger flag or owner
// takes the object out and puts it back, so every pair is filtered again.
void PhysicsWorld::ReaddStandalone(std::int32_t slot) {
    // Also works when there is no object yet, which Restructure relies on for a newly registered
    // collider. Making it anew reads the layer again, so the collider may enter or leave the crowd
    // here.
    DropStandalone(slot);
    MakeStandalone(slot);
}

void PhysicsWorld::PlaceCollider(std::int32_t slot) {
    ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
    // A part of a body has no object of its own and moves with the body.
    if (!r.standalone) return;
    r.standalone->setWorldTransform(btTransform(ToBullet(r.world.rotation), ToBullet(r.world.centre)));
    // Needed because the world does not refresh the boxes of sleeping objects by itself. A crowd
    // collider has no box in Bullet to refresh.
    if (r.inWorld) bullet_->world.updateSingleAabb(r.standalone);
}

void PhysicsWorld::ApplyMass(BodyRecord& b) {
    btRigidBody& rigid = *b.rigid;
    if (b.kinematic) {
        rigid.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        // A zero mass marks the body static; a kinematic one is moved, and Bullet derives its
        // velocity from the moves.
        rigid.setCollisionFlags((rigid.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        // Keeps Bullet from putting the body to sleep, since its moves come from outside the
        // simulation.
        rigid.forceActivationState(DISABLE_DEACTIVATION);
        rigid.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    } else {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (b.compound->getNumChildShapes() > 0) {
            rigid.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
        } else {
            // A body without shapes would get zero inertia, which Bullet takes as unable to turn.
            // Mass 2 gives 0.2 on each axis, the same as a solid sphere of radius 0.5: 0.4 * 2 *
            // 0.25.
            inertia.setValue(0.1f * b.mass, 0.1f * b.mass, 0.1f * b.mass);
        }
        rigid.setMassProps(b.mass, inertia);
        rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // It has to be forced: a plain state change is ignored while deactivation is disabled, as
        // it is for a body that was kinematic until now.
        rigid.forceActivationState(ACTIVE_TAG);
        // Each body carries its own gravity, because the world's is switched off for it in
        // AddBody.
        rigid.setGravity(b.gravity ? ToBullet(gravity_) : btVector3(0.0f, 0.0f, 0.0f));
    }
    rigid.updateInertiaTensor();
}

void PhysicsWorld::RebuildBody(std::int32_t slot) {
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    // The body is out of the world while its shape changes, so that re-entry gives it a new box
    // and has its pairs filtered again. Mass follows the shape, because the inertia is computed
    // from it.
    LeaveWorld(slot);
    // Children are detached, not deleted: the shapes belong to the collider records.
    while (b.compound->getNumChildShapes() > 0)
        b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    for (std::int32_t part : b.parts) {
        const ColliderRecord& r = colliders_[static_cast<std::size_t>(part)];
        btTransform local;
        local.setIdentity();
        local.setOrigin(ToBullet(r.params.offset));
        b.compound->addChildShape(local, r.shape);
    }
    // Adding children only grows the compound's box, so without this it would keep the extent of
    // parts that are gone.
    b.compound->recalculateLocalAabb();
    // One collider at the body's origin is the body's shape itself: no compound to box and walk.
    const bool single =
        b.parts.size() == 1 && colliders_[static_cast<std::size_t>(b.parts.front())].params.offset == glm::vec3(0.0f);
    b.rigid->setCollisionShape(single ? colliders_[static_cast<std::size_t>(b.parts.front())].shape
                                      : static_cast<btCollisionShape*>(b.compound));
    ApplyMass(b);
    if (!b.kinematic) b.rigid->activate(true);
    EnterWorld(slot);
}

void PhysicsWorld::ReaddBody(std::int32_t slot) {
    // The way back through EnterWorld decides again, from the current layer, whether the body
    // belongs to the crowd.
    LeaveWorld(slot);
    EnterWorld(slot);
}

void PhysicsWorld::LeaveWorld(std::int32_t slot) {
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    // Being in the world and being of the crowd are tested apart, so a crowd body that is in
    // Bullet is removed from it as well.
    if (b.inWorld) bullet_->world.removeRigidBody(b.rigid);
    b.inWorld = false;
    if (b.crowd) gridDirty_ = true;
}

// A kinematic body of the crowd needs Bullet only for the dynamic bodies near it.
void PhysicsWorld::EnterWorld(std::int32_t slot) {
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    // Only kinematic bodies join; a dynamic body on a crowd layer still has to be simulated. The
    // parts take the body's answer, whatever it is.
    b.crowd = b.kinematic && IsCrowdLayer(b.layer);
    for (std::int32_t part : b.parts) colliders_[static_cast<std::size_t>(part)].crowd = b.crowd;
    if (b.crowd) {
        gridDirty_ = true;
        return;
    }
    AddRigid(b);
}

void PhysicsWorld::AddRigid(BodyRecord& b) {
    if (b.poseStale) {
        const btTransform pose(ToBullet(b.rotation), ToBullet(b.position));
        b.rigid->setWorldTransform(pose);
        // Its velocity comes from its moves while it is in: none before.
        b.rigid->setInterpolationWorldTransform(pose);
        b.poseStale = false;
    }
    bullet_->world.addRigidBody(b.rigid, GroupOf(b.layer), MaskOf(b.layer));
    b.inWorld = true;
}

void PhysicsWorld::ReaddAll() {
    if (!bullet_) return;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        // Parts have no object of their own and go along with their body in the second loop. Freed
        // slots have null pointers and are skipped in both.
        if (colliders_[i].standalone) ReaddStandalone(static_cast<std::int32_t>(i));
    }
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        if (bodies_[i].rigid) ReaddBody(static_cast<std::int32_t>(i));
    }
}

std::int32_t PhysicsWorld::BodyOn(const SceneObject& object) const {
    for (const auto& component : object.components()) {
        if (const auto* body = dynamic_cast<const Rigidbody*>(component.get())) {
            // A Rigidbody that is not registered here does not count, so the result changes as
            // soon as one is added or released.
            if (Owns(*body)) return body->physicsSlot_;
        }
    }
    return -1;
}

// Colliders under one body are one thing and never pair with each other; without a body, the
// colliders of one object are.
std::uint32_t PhysicsWorld::PairKeyOf(const SceneObject& object) const {
    // The nearest object upwards, starting with this one, that has a registered body gives the
    // key. It is the index that MayPair reads for the body itself, so a trigger below a body does
    // not pair with that body.
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (BodyOn(*o) >= 0) return o->Id().index;
    }
    return object.Id().index;
}

void PhysicsWorld::RekeySubtree(SceneObject& root) {
    root.ForEachInHierarchy([this](SceneObject& object) {
        bool known = false;
        std::uint32_t key = 0;
        for (const auto& component : object.components()) {
            const auto* collider = dynamic_cast<const Collider*>(component.get());
            if (!collider || !Owns(*collider)) continue;
            // The walk up the parents is done once per object, and only if it has a registered
            // collider, since all its colliders share the key.
            if (!known) {
                key = PairKeyOf(object);
                known = true;
            }
            ColliderRecord& r = colliders_[static_cast<std::size_t>(collider->physicsSlot_)];
            if (r.pairKey == key) continue;
            r.pairKey = key;
            // Only standalone objects are filtered by this key. For a part, MayPair looks at the
            // object of its body instead.
            if (r.standalone) ReaddStandalone(collider->physicsSlot_);
        }
    });
}

// A solid collider is a part of the body on its object; a trigger, or a collider whose object has
// no body, stands alone.
void PhysicsWorld::Restructure(std::int32_t slot) {
    ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
    const SceneObject* object = Resolve<SceneObject>(r.object);
    // A trigger gives -1 even when there is a body on its object, and so does an object that can
    // no longer be resolved.
    const std::int32_t wanted = !r.trigger && object ? BodyOn(*object) : -1;
    if (wanted == r.body) {
        // Nothing changes hands, but the trigger flag or layer may have, and those take effect in
        // Bullet only on re-entry.
        if (r.body < 0) ReaddStandalone(slot);
        return;
    }
    if (r.body >= 0) {
        const std::int32_t old = r.body;
        auto& parts = bodies_[static_cast<std::size_t>(old)].parts;
        // The slot leaves the list before the rebuild, so the old body's new compound no longer
        // contains the shape.
        parts.erase(std::remove(parts.begin(), parts.end(), slot), parts.end());
        r.body = -1;
        RebuildBody(old);
    }
    if (wanted >= 0) {
        DropStandalone(slot);
        BodyRecord& b = bodies_[static_cast<std::size_t>(wanted)];
        r.body = wanted;
        // Bullet filters the body as a whole by its layer, so a part goes by the body's layer and
        // gets its object's own back when it stands alone again.
        r.layer = b.layer;
        b.parts.push_back(slot);
        RebuildBody(wanted);
    } else {
        if (object) r.layer = object->layer();
        MakeStandalone(slot);
    }
}

void PhysicsWorld::FreeCollider(std::int32_t slot) {
    ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
    // The body must let go of the shape before it is deleted below, or the compound would point at
    // freed memory.
    if (r.body >= 0) {
        const std::int32_t old = r.body;
        auto& parts = bodies_[static_cast<std::size_t>(old)].parts;
        parts.erase(std::remove(parts.begin(), parts.end(), slot), parts.end());
        r.body = -1;
        RebuildBody(old);
    }
    DropStandalone(slot);
    // DropStandalone returns early for a part, so the crowd flag that a part took from its body is
    // cleared here.
    if (r.crowd) gridDirty_ = true;
    r.crowd = false;
    delete r.shape;
    r.shape = nullptr;
    r.collider = {};
    r.object = {};
    r.component = nullptr;
    r.owner = nullptr;
    r.transform = nullptr;
    r.listeners.clear();  // keeps its storage for the slot's next collider
    r.listenersKnown = false;
    r.listening = 0;
    r.serial = 0;
    r.nextFree = freeCollider_;
    freeCollider_ = slot;
    --colliderCount_;
}

// ---- registration ----

void PhysicsWorld::AddCollider(Collider& collider) {
    // A second registration does nothing, nor does a collider without an owner below.
    if (Owns(collider)) return;
    SceneObject* object = collider.Owner();
    if (!object) return;
    EnsureBullet();
    const std::int32_t slot = AllocateCollider();
    ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
    r.collider = collider.Id();
    r.object = object->Id();
    r.component = &collider;
    r.owner = object;
    r.transform = &object->transform();
    r.listenersKnown = false;
    r.serial = nextSerial_++;
    // Zero is skipped when the counter wraps, because it is the serial of a freed slot.
    if (nextSerial_ == 0) nextSerial_ = 1;
    r.pairKey = PairKeyOf(*object);
    r.body = -1;
    r.layer = object->layer();
    r.trigger = collider.isTrigger;
    const Transform& transform = object->transform();
    r.position = Finite(transform.position(), glm::vec3(0.0f));
    r.rotation = transform.rotation();
    // Falls back to no rotation; glm's constructor takes w first.
    if (!IsFinite(r.rotation)) r.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    r.scale = transform.lossyScale();
    r.seenStamp = 0;
    r.fields = FieldsOf(collider);
    r.params = ParamsOf(collider, r.scale);
    r.world.kind = collider.shape();
    BuildShape(r, collider.shape());
    UpdateWorldShape(r);
    collider.physicsSlot_ = slot;
    collider.physicsWorld_ = runId_;
    ++colliderCount_;
    // Comes last because it hands the finished shape, world pose, layer and pair key to Bullet.
    Restructure(slot);
}

// Removes the slot's trigger pairs, closing the gaps in place and keeping the order of the rest.
// With a plan list it also notes two exits per pair, one for each side; with null the pairs end
// silently.
void PhysicsWorld::EndPairsOf(std::int32_t slot, std::vector<ExitPlan>* plans) {
    std::size_t kept = 0;
    for (std::size_t k = 0; k < triggerPairs_.size(); ++k) {
        const std::uint64_t key = triggerPairs_[k];
        const auto a = static_cast<std::int32_t>(key >> 32);
        const auto b = static_cast<std::int32_t>(key & 0xFFFFFFFFu);
        if (a != slot && b != slot) {
            triggerPairs_[kept++] = key;
            continue;
        }
        if (!plans) continue;
        // A pair that started in the step being delivered ends unheard by whoever has not had its
        // enter yet: nobody hears an exit without its enter.
        std::int32_t heardA = kHeardAll;
        std::int32_t heardB = kHeardAll;
        // Looks from the event in delivery onwards. If the pair's enter is not found there, the
        // pair is older or fully delivered, and both sides keep kHeardAll.
        for (std::size_t i = delivering_; i < events_.size(); ++i) {
            const Event& e = events_[i];
            if (e.kind != EventKind::TriggerEnter || e.a != a || e.b != b) continue;
            const auto calledSoFar = static_cast<std::int32_t>(deliveryReceiver_ + 1);
            // Side a is called before side b. If receiver 1 of side a is being called, a has heard
            // 2 and b none; if it is receiver 1 of side b, a has heard all and b 2. An event still
            // waiting has been heard by nobody.
            heardA = i > delivering_ ? kHeardNone : deliveringB_ ? kHeardAll : calledSoFar;
            heardB = i > delivering_ || !deliveringB_ ? kHeardNone : calledSoFar;
            break;
        }
        const ObjectId self = colliders_[static_cast<std::size_t>(slot)].collider;
        const ObjectId other = colliders_[static_cast<std::size_t>(a == slot ? b : a)].collider;
        // The count in each plan belongs to the collider named first. Ids are stored rather than
        // slots, because the slot is freed before the exits are sent.
        plans->push_back({other, self, a == slot ? heardB : heardA});
        plans->push_back({self, other, a == slot ? heardA : heardB});
    }
    triggerPairs_.resize(kept);
    // Contacts of the slot are dropped without a plan, so they cause no exit here.
    contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                   [slot](const Contact& c) {
                                       return static_cast<std::int32_t>(c.key >> 32) == slot ||
                                              static_cast<std::int32_t>(c.key & 0xFFFFFFFFu) == slot;
                                   }),
                    contacts_.end());
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (!Owns(collider)) return;
    // The plans of this call sit above those of any removal it is nested in; it takes them off
    // again before it returns.
    const std::size_t first = exitPlans_.size();
    // Must come before FreeCollider, which clears the ids that the plans copy.
    EndPairsOf(collider.physicsSlot_, &exitPlans_);
    FreeCollider(collider.physicsSlot_);
    // Done before the callbacks, so one that removes this collider again finds it not owned and
    // returns at once.
    collider.physicsSlot_ = -1;
    const Engine* engine = Engine::Current();
    if (engine && !engine->IsShuttingDown()) {
        // Ids only from here: any exit callback may destroy this collider, the others, or both.
        for (std::size_t i = first; i < exitPlans_.size(); ++i) SendExit(exitPlans_[i]);
    }
    exitPlans_.resize(first);
}

void PhysicsWorld::ForgetCollider(Collider& collider) {
    if (!Owns(collider)) return;
    // The null list means that no exit callbacks are sent, unlike in RemoveCollider.
    EndPairsOf(collider.physicsSlot_, nullptr);
    FreeCollider(collider.physicsSlot_);
    collider.physicsSlot_ = -1;
}

void PhysicsWorld::ColliderParentChanged(Collider& collider) {
    if (!Owns(collider) || !collider.Owner()) return;
    const std::int32_t slot = collider.physicsSlot_;
    ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
    const std::uint32_t key = PairKeyOf(*collider.Owner());
    if (key == r.pairKey) return;
    r.pairKey = key;
    // A part only has its key stored; its body's pairing does not depend on it.
    if (r.standalone) ReaddStandalone(slot);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (Owns(body)) return;
    SceneObject* object = body.Owner();
    if (!object) return;
    EnsureBullet();
    const std::int32_t slot = AllocateBody();
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    b.rigidbody = body.Id();
    b.object = object->Id();
    b.component = &body;
    b.owner = object;
    b.transform = &object->transform();
    b.poseStale = false;
    b.parts.clear();
    b.layer = object->layer();
    b.kinematic = body.isKinematic;
    b.gravity = body.useGravity;
    b.mass = SafeMass(body.mass);
    const Transform& transform = object->transform();
    b.position = Finite(transform.position(), glm::vec3(0.0f));
    b.rotation = transform.rotation();
    if (!IsFinite(b.rotation)) b.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    b.seenStamp = 0;
    b.velocity = Finite(body.velocity, glm::vec3(0.0f));
    b.angularVelocity = Finite(body.angularVelocity, glm::vec3(0.0f));
    // False leaves out Bullet's tree over the children, so they are walked one by one.
    b.compound = new btCompoundShape(false);
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.compound, btVector3(0.0f, 0.0f, 0.0f));
    info.m_angularDamping = kAngularDamping;
    b.rigid = new btRigidBody(info);
    b.rigid->setUserIndex(slot);
    b.rigid->setUserIndex2(kBodyObject);
    // Without this flag, adding the body to the world would replace the gravity that ApplyMass
    // gives it with the world's.
    b.rigid->setFlags(b.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const btTransform pose(ToBullet(b.rotation), ToBullet(b.position));
    b.rigid->setWorldTransform(pose);
    b.rigid->setInterpolationWorldTransform(pose);
    if (!b.kinematic) {
        b.rigid->setLinearVelocity(ToBullet(b.velocity));
        b.rigid->setAngularVelocity(ToBullet(b.angularVelocity));
    }
    // Has to be set before the colliders are looked at below: BodyOn finds this body only once
    // Owns accepts it.
    body.physicsSlot_ = slot;
    body.physicsWorld_ = runId_;
    ++bodyCount_;
    // The compound is still empty, so a dynamic body starts with the substitute inertia; each
    // solid collider attached below rebuilds the body and computes it anew.
    ApplyMass(b);
    b.inWorld = false;
    EnterWorld(slot);
    // The solid colliders on its object become its parts; the colliders below it belong to it.
    RekeySubtree(*object);
    for (std::size_t i = 0; i < object->components().size(); ++i) {
        const auto* collider = dynamic_cast<const Collider*>(object->components()[i].get());
        if (collider && Owns(*collider)) Restructure(collider->physicsSlot_);
    }
}

// The caller must have checked Owns, since the slot is used as it is.
void PhysicsWorld::ReleaseBody(Rigidbody& body) {
    const std::int32_t slot = body.physicsSlot_;
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    LeaveWorld(slot);
    b.crowd = false;
    for (std::int32_t part : b.parts) {
        ColliderRecord& r = colliders_[static_cast<std::size_t>(part)];
        r.body = -1;
        r.crowd = false;
        if (const SceneObject* object = Resolve<SceneObject>(r.object)) r.layer = object->layer();
        // The part keeps its shape and last world pose and goes on as a static collider, on its
        // object's own layer.
        MakeStandalone(part);
    }
    b.parts.clear();
    delete b.rigid;
    // Deletes only the container; the shapes in it are by now used by the standalone objects.
    delete b.compound;
    b.rigid = nullptr;
    b.compound = nullptr;
    b.rigidbody = {};
    b.object = {};
    b.component = nullptr;
    b.owner = nullptr;
    b.transform = nullptr;
    b.nextFree = freeBody_;
    freeBody_ = slot;
    --bodyCount_;
    // From here on BodyOn no longer finds the body, which RemoveBody needs before it works out the
    // pair keys again.
    body.physicsSlot_ = -1;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (!Owns(body)) return;
    ReleaseBody(body);
    // The colliders below now take the key of the next body upwards, or that of their own object
    // if there is none.
    if (SceneObject* object = body.Owner()) RekeySubtree(*object);
}

void PhysicsWorld::ForgetBody(Rigidbody& body) {
    // Only releases the body; unlike RemoveBody it leaves the pair keys as they are.
    if (Owns(body)) ReleaseBody(body);
}

bool PhysicsWorld::IsSleeping(const Rigidbody& body) const {
    if (!Owns(body)) return false;
    const BodyRecord& b = bodies_[static_cast<std::size_t>(body.physicsSlot_)];
    // A kinematic body is not reported as sleeping, nor is one without a registration above.
    return !b.kinematic && !b.rigid->isActive();
}

// ---- settings ----

void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
    // Wraps the layer into 0 to 31, so 33 means 1 and -1 means 31, and the shift below stays
    // within 32 bits.
    const unsigned a = static_cast<unsigned>(layerA) & 31u;
    const unsigned b = static_cast<unsigned>(layerB) & 31u;
    const std::uint32_t before = layerMasks_[a];
    if (collide) {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    } else {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    }
    // Both directions are written together, so comparing one side shows whether anything changed.
    // If so, all objects go back in, because existing pairs are not filtered again by themselves.
    if (layerMasks_[a] != before) ReaddAll();
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    if (!IsFinite(gravity)) {
        Log::Error("Physics gravity must be finite; it stays (" + std::to_string(gravity_.x) + ", " +
                   std::to_string(gravity_.y) + ", " + std::to_string(gravity_.z) + ")");
        return;
    }
    gravity_ = gravity;
    if (!bullet_) return;
    bullet_->world.setGravity(ToBullet(gravity));
    // The world's value does not reach the bodies, as they opt out of it, so each dynamic one is
    // given its own.
    for (BodyRecord& b : bodies_) {
        if (!b.rigid || b.kinematic) continue;
        b.rigid->setGravity(b.gravity ? ToBullet(gravity) : btVector3(0.0f, 0.0f, 0.0f));
        // A sleeping body would otherwise hang where it is until something else woke it.
        b.rigid->activate(true);
    }
}

PhysicsStats PhysicsWorld::Stats() const {
    PhysicsStats stats;
    stats.colliders = colliderCount_;
    stats.bodies = bodyCount_;
    if (bullet_) {
        // Counts pairs whose boxes overlap, whether or not their shapes touch.
        stats.broadphasePairs =
            static_cast<std::size_t>(bullet_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
    }
    stats.triggerPairs = triggerPairs_.size();
    stats.contacts = contacts_.size();
    stats.stepMilliseconds = stepMilliseconds_;
    return stats;
}

// Decides from the records whether two objects may meet. Objects with the same key do not; a
// trigger meets anything else, even another trigger; two solids need at least one dynamic body. A
// dynamic body and a standalone solid collider thus pair, while two kinematic bodies do not.
bool PhysicsWorld::MayPair(const btCollisionObject& a, const btCollisionObject& b) const {
    struct Info {
        std::uint32_t key = 0;
        bool trigger = false;
        bool dynamic = false;
        bool solid = false;
    };
    auto infoOf = [this](const btCollisionObject& o) {
        const auto index = static_cast<std::size_t>(o.getUserIndex());
        if (o.getUserIndex2() == kColliderObject) {
            const ColliderRecord& r = colliders_[index];
            return Info{r.pairKey, r.trigger, false, !r.trigger};
        }
        const BodyRecord& body = bodies_[index];
        // A body counts as solid only while it has parts, so one without colliders pairs with
        // triggers at most. Its key is its own object's index, the value PairKeyOf gives the
        // colliders beneath it.
        return Info{body.object.index, false, !body.kinematic, !body.parts.empty()};
    };
    const Info x = infoOf(a);
    const Info y = infoOf(b);
    if (x.key == y.key) return false;
    if (x.trigger || y.trigger) return true;
    // Solid against solid matters only when one of them is simulated.
    return (x.dynamic || y.dynamic) && x.solid && y.solid;
}

}  // namespace platform
