#include "platform/physics/internal/PhysicsWorld.h"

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
namespace {

// What a Bullet object's user index 2 says its user index is.
constexpr int kColliderObject = 0;  // a collider slot: a collider that stands alone
constexpr int kBodyObject = 1;      // a body slot: a rigid body made of its parts

constexpr float kMinimumSize = 1e-4f;
// A solid pair starts touching when a contact point comes this close; it stays touching for as
// long as Bullet keeps a point, so a resting contact does not flicker into new enters.
constexpr float kContactSlop = 0.01f;
constexpr float kAngularDamping = 0.05f;
// Contact manifolds and pair algorithms held ready; more come from the heap.
constexpr int kPoolSize = 1024;
constexpr std::size_t kReservedPairs = 4096;
constexpr std::size_t kReservedContacts = 256;
// A moving collider's broadphase box reaches this many half-sizes ahead in the direction it moved,
// so a walking enemy re-enters the trees every dozen steps instead of every step (the re-entry,
// which tests the box against both trees, was half of a horde's step). Queries see a few more
// candidates for it, which the exact test drops.
constexpr float kBoxPrediction = 2.0f;

// Bullet's world with a cheaper derivation of the kinematic bodies' velocities: most of a horde
// only walks, so the turn (an axis-angle from two rotations) is worked out only when there is one.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void saveKinematicState(btScalar timeStep) override {
        if (timeStep == 0.0f) return;
        const btVector3 zero(0.0f, 0.0f, 0.0f);
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
            if (!body || !body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
            const btTransform& from = body->getInterpolationWorldTransform();
            const btTransform& to = body->getWorldTransform();
            if (!(from.getBasis() == to.getBasis())) {
                body->saveKinematicState(timeStep);
                continue;
            }
            const btVector3 linear = (to.getOrigin() - from.getOrigin()) / timeStep;
            body->setLinearVelocity(linear);
            body->setAngularVelocity(zero);
            body->setInterpolationLinearVelocity(linear);
            body->setInterpolationAngularVelocity(zero);
            body->setInterpolationWorldTransform(to);
        }
    }
};

// Bullet's allocations go through the global operator new, so allocation counters see them, and
// small blocks are kept on free lists by size when Bullet gives them back: a collider enabled
// again, or a crowd member put back into the world, takes the shape, object, proxy and tree node
// blocks the last one left, instead of going to the heap every time. Physics runs on one thread.
constexpr std::size_t kBlockHeader = 16;  // keeps Bullet's own 16-byte alignment
constexpr std::size_t kBlockGrain = 16;
constexpr std::size_t kLargestKept = 1024;
struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* g_freeBlocks[kLargestKept / kBlockGrain + 1] = {};

void* BulletAllocate(size_t size) {
    const std::size_t sizeClass = size <= kLargestKept ? (size + kBlockGrain - 1) / kBlockGrain : 0;
    char* block = nullptr;
    if (sizeClass != 0 && g_freeBlocks[sizeClass]) {
        FreeBlock* kept = g_freeBlocks[sizeClass];
        g_freeBlocks[sizeClass] = kept->next;
        block = reinterpret_cast<char*>(kept);
    } else {
        block = static_cast<char*>(::operator new(kBlockHeader + (sizeClass != 0 ? sizeClass * kBlockGrain : size)));
    }
    *reinterpret_cast<std::size_t*>(block) = sizeClass;
    return block + kBlockHeader;
}

void BulletFree(void* memory) {
    if (!memory) return;
    char* block = static_cast<char*>(memory) - kBlockHeader;
    const std::size_t sizeClass = *reinterpret_cast<std::size_t*>(block);
    if (sizeClass == 0) {
        ::operator delete(block);
        return;
    }
    auto* kept = reinterpret_cast<FreeBlock*>(block);
    kept->next = g_freeBlocks[sizeClass];
    g_freeBlocks[sizeClass] = kept;
}

btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBullet(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }
glm::vec3 Finite(const glm::vec3& value, const glm::vec3& fallback) { return IsFinite(value) ? value : fallback; }
float SafeMass(float mass) {
    return std::isfinite(mass) && mass > kMinimumSize ? mass : (mass > 0.0f ? 1.0f : kMinimumSize);
}

template <class T>
T* Resolve(ObjectId id) {
    return ObjectRegistry::ResolveAs<T>(id);
}

std::uint32_t g_runs = 0;

// Marks the world as stepping for the length of a scope.
class StepScope {
public:
    explicit StepScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~StepScope() { flag_ = false; }
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

private:
    bool& flag_;
};

btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPoolSize;
    return info;
}

// The layer matrix first (the proxies carry their layer bit and mask), then the world's own rule.
struct PairFilter final : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0) return false;
        if ((b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) return false;
        return world->MayPair(*static_cast<const btCollisionObject*>(a->m_clientObject),
                              *static_cast<const btCollisionObject*>(b->m_clientObject));
    }
};

// Triggers never get contact points: the trigger pairs are tested exactly instead.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0) return;
    const PhysicsWorld* world = PhysicsWorld::Instance();
    if (world && !world->MayPair(*a, *b)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

struct PhysicsWorld::Bullet {
    explicit Bullet(const PhysicsWorld& owner)
        : configuration(PoolSizes()),
          dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration) {
        filter.world = &owner;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        dispatcher.setNearCallback(&NearCallback);
        // Colliders without a body are updated by hand when they move; Bullet updates the rest.
        world.setForceUpdateAllAabbs(false);

        broadphase.m_prediction = 2.0f;
        queryStack.reserve(128);
    }
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world;
    PairFilter filter;
    btAlignedObjectArray<const btDbvtNode*> queryStack;
};

PhysicsWorld* PhysicsWorld::Instance() {
    Engine* engine = Engine::Current();
    return engine ? &engine->systems().physics : nullptr;
}

PhysicsWorld& PhysicsWorld::Require() {
    PhysicsWorld* world = Instance();
    if (!world || !Engine::Current()) throw NullReferenceError("No Engine is running, so there is no physics world");
    return *world;
}

PhysicsWorld::PhysicsWorld() : runId_(++g_runs) { layerMasks_.fill(0xFFFFFFFFu); }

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
            btAlignedAllocSetCustom(&BulletAllocate, &BulletFree);
            return true;
        }();
        (void)routed;
        bullet_ = std::make_unique<Bullet>(*this);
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

std::uint64_t PhysicsWorld::KeyOf(std::int32_t a, std::int32_t b) {
    const auto low = static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::min(a, b)));
    const auto high = static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::max(a, b)));
    return (low << 32) | high;
}

namespace {

// A slot from the free list threaded through `records`, or a new one at the end.
template <class Record>
std::int32_t TakeSlot(std::vector<Record>& records, std::int32_t& freeHead) {
    if (freeHead >= 0) {
        const std::int32_t slot = freeHead;
        freeHead = records[static_cast<std::size_t>(slot)].nextFree;
        records[static_cast<std::size_t>(slot)].nextFree = -1;
        return slot;
    }
    records.emplace_back();
    return static_cast<std::int32_t>(records.size() - 1);
}

}  // namespace

std::int32_t PhysicsWorld::AllocateCollider() { return TakeSlot(colliders_, freeCollider_); }

std::int32_t PhysicsWorld::AllocateBody() { return TakeSlot(bodies_, freeBody_); }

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
    const glm::vec3 offset = Finite(collider.center, glm::vec3(0.0f)) * scale;
    p.offset = glm::vec3(bounded(offset.x), bounded(offset.y), bounded(offset.z));
    switch (collider.shape()) {
        case ColliderShape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            const float largest = std::max(size.x, std::max(size.y, size.z));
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
            const int d = capsule.direction >= 0 && capsule.direction <= 2 ? capsule.direction : 1;
            const float radial = std::max(size[(d + 1) % 3], size[(d + 2) % 3]);
            p.direction = d;
            p.radius = std::clamp(std::fabs(Finite(capsule.radius, 0.5f)) * radial, kMinimumSize, kLargest);
            const float height = std::min(std::fabs(Finite(capsule.height, 2.0f)) * size[d], 2.0f * kLargest);
            p.halfSegment = std::max(0.0f, 0.5f * height - p.radius);
            break;
        }
    }
    return p;
}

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
    object->setUserIndex(slot);
    object->setUserIndex2(kColliderObject);
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              (r.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    object->setWorldTransform(btTransform(ToBullet(r.world.rotation), ToBullet(r.world.centre)));
    // Bullet leaves sleeping objects' boxes alone; PlaceCollider updates this one when it moves.
    object->forceActivationState(ISLAND_SLEEPING);
    r.standalone = object;
    r.crowd = IsCrowdLayer(r.layer);
    if (!r.crowd) {
        bullet.world.addCollisionObject(object, GroupOf(r.layer), MaskOf(r.layer));
        r.inWorld = true;
    }
    gridDirty_ = true;
}

void PhysicsWorld::DropStandalone(std::int32_t slot) {
    ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
    if (!r.standalone) return;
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
    DropStandalone(slot);
    MakeStandalone(slot);
}

void PhysicsWorld::PlaceCollider(std::int32_t slot) {
    ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
    if (!r.standalone) return;
    r.standalone->setWorldTransform(btTransform(ToBullet(r.world.rotation), ToBullet(r.world.centre)));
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
        rigid.forceActivationState(DISABLE_DEACTIVATION);
        rigid.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    } else {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (b.compound->getNumChildShapes() > 0) {
            rigid.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
        } else {
            inertia.setValue(0.1f * b.mass, 0.1f * b.mass, 0.1f * b.mass);
        }
        rigid.setMassProps(b.mass, inertia);
        rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.setGravity(b.gravity ? ToBullet(gravity_) : btVector3(0.0f, 0.0f, 0.0f));
    }
    rigid.updateInertiaTensor();
}

void PhysicsWorld::RebuildBody(std::int32_t slot) {
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    LeaveWorld(slot);
    while (b.compound->getNumChildShapes() > 0)
        b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    for (std::int32_t part : b.parts) {
        const ColliderRecord& r = colliders_[static_cast<std::size_t>(part)];
        btTransform local;
        local.setIdentity();
        local.setOrigin(ToBullet(r.params.offset));
        b.compound->addChildShape(local, r.shape);
    }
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
    LeaveWorld(slot);
    EnterWorld(slot);
}

void PhysicsWorld::LeaveWorld(std::int32_t slot) {
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    if (b.inWorld) bullet_->world.removeRigidBody(b.rigid);
    b.inWorld = false;
    if (b.crowd) gridDirty_ = true;
}

// A kinematic body of the crowd needs Bullet only for the dynamic bodies near it.
void PhysicsWorld::EnterWorld(std::int32_t slot) {
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    b.crowd = b.kinematic && IsCrowdLayer(b.layer);
    for (std::int32_t part : b.parts) colliders_[static_cast<std::size_t>(part)].crowd = b.crowd;
    if (b.crowd) {
        gridDirty_ = true;
        return;
    }
    bullet_->world.addRigidBody(b.rigid, GroupOf(b.layer), MaskOf(b.layer));
    b.inWorld = true;
}

void PhysicsWorld::ReaddAll() {
    if (!bullet_) return;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        if (colliders_[i].standalone) ReaddStandalone(static_cast<std::int32_t>(i));
    }
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        if (bodies_[i].rigid) ReaddBody(static_cast<std::int32_t>(i));
    }
}

std::int32_t PhysicsWorld::BodyOn(const SceneObject& object) const {
    for (const auto& component : object.components()) {
        if (const auto* body = dynamic_cast<const Rigidbody*>(component.get())) {
            if (Owns(*body)) return body->physicsSlot_;
        }
    }
    return -1;
}

// Colliders under one body are one thing and never pair with each other; without a body, the
// colliders of one object are.
std::uint32_t PhysicsWorld::PairKeyOf(const SceneObject& object) const {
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
            if (!known) {
                key = PairKeyOf(object);
                known = true;
            }
            ColliderRecord& r = colliders_[static_cast<std::size_t>(collider->physicsSlot_)];
            if (r.pairKey == key) continue;
            r.pairKey = key;
            if (r.standalone) ReaddStandalone(collider->physicsSlot_);
        }
    });
}

// A solid collider is a part of the body on its object; a trigger, or a collider whose object has
// no body, stands alone.
void PhysicsWorld::Restructure(std::int32_t slot) {
    ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
    const SceneObject* object = Resolve<SceneObject>(r.object);
    const std::int32_t wanted = !r.trigger && object ? BodyOn(*object) : -1;
    if (wanted == r.body) {
        if (r.body < 0) ReaddStandalone(slot);
        return;
    }
    if (r.body >= 0) {
        const std::int32_t old = r.body;
        auto& parts = bodies_[static_cast<std::size_t>(old)].parts;
        parts.erase(std::remove(parts.begin(), parts.end(), slot), parts.end());
        r.body = -1;
        RebuildBody(old);
    }
    if (wanted >= 0) {
        DropStandalone(slot);
        BodyRecord& b = bodies_[static_cast<std::size_t>(wanted)];
        r.body = wanted;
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
    if (r.body >= 0) {
        const std::int32_t old = r.body;
        auto& parts = bodies_[static_cast<std::size_t>(old)].parts;
        parts.erase(std::remove(parts.begin(), parts.end(), slot), parts.end());
        r.body = -1;
        RebuildBody(old);
    }
    DropStandalone(slot);
    if (r.crowd) gridDirty_ = true;
    r.crowd = false;
    delete r.shape;
    r.shape = nullptr;
    r.collider = {};
    r.object = {};
    r.serial = 0;
    r.nextFree = freeCollider_;
    freeCollider_ = slot;
    --colliderCount_;
}

// ---- registration ----

void PhysicsWorld::AddCollider(Collider& collider) {
    if (Owns(collider)) return;
    SceneObject* object = collider.Owner();
    if (!object) return;
    EnsureBullet();
    const std::int32_t slot = AllocateCollider();
    ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
    r.collider = collider.Id();
    r.object = object->Id();
    r.serial = nextSerial_++;
    if (nextSerial_ == 0) nextSerial_ = 1;
    r.pairKey = PairKeyOf(*object);
    r.body = -1;
    r.layer = object->layer();
    r.trigger = collider.isTrigger;
    const Transform& transform = object->transform();
    r.position = Finite(transform.position(), glm::vec3(0.0f));
    r.rotation = transform.rotation();
    if (!IsFinite(r.rotation)) r.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    r.scale = transform.lossyScale();
    r.seenStamp = 0;
    r.params = ParamsOf(collider, r.scale);
    r.world.kind = collider.shape();
    BuildShape(r, collider.shape());
    UpdateWorldShape(r);
    collider.physicsSlot_ = slot;
    collider.physicsWorld_ = runId_;
    ++colliderCount_;
    Restructure(slot);
}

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
        for (std::size_t i = delivering_; i < events_.size(); ++i) {
            const Event& e = events_[i];
            if (e.kind != EventKind::TriggerEnter || e.a != a || e.b != b) continue;
            const auto calledSoFar = static_cast<std::int32_t>(deliveryReceiver_ + 1);
            heardA = i > delivering_ ? kHeardNone : deliveringB_ ? kHeardAll : calledSoFar;
            heardB = i > delivering_ || !deliveringB_ ? kHeardNone : calledSoFar;
            break;
        }
        const ObjectId self = colliders_[static_cast<std::size_t>(slot)].collider;
        const ObjectId other = colliders_[static_cast<std::size_t>(a == slot ? b : a)].collider;
        plans->push_back({other, self, a == slot ? heardB : heardA});
        plans->push_back({self, other, a == slot ? heardA : heardB});
    }
    triggerPairs_.resize(kept);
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
    EndPairsOf(collider.physicsSlot_, &exitPlans_);
    FreeCollider(collider.physicsSlot_);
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
    b.compound = new btCompoundShape(false);
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.compound, btVector3(0.0f, 0.0f, 0.0f));
    info.m_angularDamping = kAngularDamping;
    b.rigid = new btRigidBody(info);
    b.rigid->setUserIndex(slot);
    b.rigid->setUserIndex2(kBodyObject);
    b.rigid->setFlags(b.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const btTransform pose(ToBullet(b.rotation), ToBullet(b.position));
    b.rigid->setWorldTransform(pose);
    b.rigid->setInterpolationWorldTransform(pose);
    if (!b.kinematic) {
        b.rigid->setLinearVelocity(ToBullet(b.velocity));
        b.rigid->setAngularVelocity(ToBullet(b.angularVelocity));
    }
    body.physicsSlot_ = slot;
    body.physicsWorld_ = runId_;
    ++bodyCount_;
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
        MakeStandalone(part);
    }
    b.parts.clear();
    delete b.rigid;
    delete b.compound;
    b.rigid = nullptr;
    b.compound = nullptr;
    b.rigidbody = {};
    b.object = {};
    b.nextFree = freeBody_;
    freeBody_ = slot;
    --bodyCount_;
    body.physicsSlot_ = -1;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (!Owns(body)) return;
    ReleaseBody(body);
    if (SceneObject* object = body.Owner()) RekeySubtree(*object);
}

void PhysicsWorld::ForgetBody(Rigidbody& body) {
    if (Owns(body)) ReleaseBody(body);
}

bool PhysicsWorld::IsSleeping(const Rigidbody& body) const {
    if (!Owns(body)) return false;
    const BodyRecord& b = bodies_[static_cast<std::size_t>(body.physicsSlot_)];
    return !b.kinematic && !b.rigid->isActive();
}

// ---- settings ----

void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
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
    for (BodyRecord& b : bodies_) {
        if (!b.rigid || b.kinematic) continue;
        b.rigid->setGravity(b.gravity ? ToBullet(gravity) : btVector3(0.0f, 0.0f, 0.0f));
        b.rigid->activate(true);
    }
}

PhysicsStats PhysicsWorld::Stats() const {
    PhysicsStats stats;
    stats.colliders = colliderCount_;
    stats.bodies = bodyCount_;
    if (bullet_) {
        stats.broadphasePairs =
            static_cast<std::size_t>(bullet_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
    }
    stats.triggerPairs = triggerPairs_.size();
    stats.contacts = contacts_.size();
    stats.stepMilliseconds = stepMilliseconds_;
    return stats;
}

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
        return Info{body.object.index, false, !body.kinematic, !body.parts.empty()};
    };
    const Info x = infoOf(a);
    const Info y = infoOf(b);
    if (x.key == y.key) return false;
    if (x.trigger || y.trigger) return true;
    // Solid against solid matters only when one of them is simulated.
    return (x.dynamic || y.dynamic) && x.solid && y.solid;
}

// ---- the step ----

bool PhysicsWorld::SyncCollider(std::int32_t slot) {
    ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
    const Collider* collider = Resolve<Collider>(r.collider);
    // Registered only between OnEnable and OnDisable, and forgotten by its destructor.
    STRONDEL_ASSERT(collider && collider->Owner());
    if (!collider || !collider->Owner()) {
        // Gone without its disabled callback; nobody is left to tell.
        EndPairsOf(slot, nullptr);
        FreeCollider(slot);
        return false;
    }
    const SceneObject& object = *collider->Owner();
    if (collider->isTrigger != r.trigger) {
        r.trigger = collider->isTrigger;
        Restructure(slot);
    }
    if (r.body < 0 && object.layer() != r.layer) {
        r.layer = object.layer();
        ReaddStandalone(slot);
    }
    const Transform& transform = object.transform();
    if (static_cast<std::size_t>(slot) < stepTransforms_.size())
        stepTransforms_[static_cast<std::size_t>(slot)] = &transform;
    // The pose is read only when the transform changed since the last look; the collider's own
    // fields are read every time (they are plain fields).
    const std::uint64_t stamp = transform.changeStamp();
    const bool moved = stamp != r.seenStamp;
    if (moved) r.scale = transform.lossyScale();
    bool changed = false;
    const ShapeParams params = ParamsOf(*collider, r.scale);
    if (!(params == r.params)) {
        r.params = params;
        btCollisionShape* old = r.shape;
        BuildShape(r, collider->shape());
        if (r.standalone) {
            r.standalone->setCollisionShape(r.shape);
        } else if (r.body >= 0) {
            RebuildBody(r.body);
        }
        delete old;
        changed = true;
    }
    if (moved) {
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
        if (r.crowd) gridDirty_ = true;
    }
    return changed;
}

void PhysicsWorld::SyncBody(std::int32_t slot) {
    BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
    Rigidbody* body = Resolve<Rigidbody>(b.rigidbody);
    if (!body || !body->Owner()) return;
    const SceneObject& object = *body->Owner();
    bool rebuild = false;
    bool wokeUp = false;
    if (object.layer() != b.layer) {
        b.layer = object.layer();
        for (std::int32_t part : b.parts) colliders_[static_cast<std::size_t>(part)].layer = b.layer;
        rebuild = true;
    }
    const float mass = SafeMass(body->mass);
    if (body->isKinematic != b.kinematic || mass != b.mass) {
        wokeUp = b.kinematic && !body->isKinematic;
        b.kinematic = body->isKinematic;
        b.mass = mass;
        rebuild = true;
    }
    if (body->useGravity != b.gravity) {
        b.gravity = body->useGravity;
        if (!b.kinematic) {
            b.rigid->setGravity(b.gravity ? ToBullet(gravity_) : btVector3(0.0f, 0.0f, 0.0f));
            b.rigid->activate(true);
        }
    }
    if (rebuild) RebuildBody(slot);
    btRigidBody& rigid = *b.rigid;
    const Transform& transform = object.transform();
    bool moved = false;
    glm::vec3 position = b.position;
    glm::quat rotation = b.rotation;
    if (transform.changeStamp() != b.seenStamp) {
        b.seenStamp = transform.changeStamp();
        position = transform.position();
        rotation = transform.rotation();
        moved = (position != b.position || rotation != b.rotation) && IsFinite(position) && IsFinite(rotation);
    }
    if (moved) {
        b.position = position;
        b.rotation = rotation;
        const btTransform pose(ToBullet(rotation), ToBullet(position));
        rigid.setWorldTransform(pose);
        // A dynamic body moved by its transform is teleported; a kinematic one is swept, so Bullet
        // gives it the velocity of the move.
        if (!b.kinematic) {
            rigid.setInterpolationWorldTransform(pose);
            rigid.activate(true);
        }
    }
    if (b.kinematic) {
        body->pendingForce_ = glm::vec3(0.0f);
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
    body->pendingForce_ = glm::vec3(0.0f);
    if (force != glm::vec3(0.0f) && IsFinite(force)) {
        rigid.applyCentralForce(ToBullet(force));
        rigid.activate(true);
    }
    b.approach = ToGlm(rigid.getLinearVelocity());
}

bool PhysicsWorld::WriteBackBodies() {
    bool moved = false;
    for (BodyRecord& b : bodies_) {
        if (!b.rigid || b.kinematic || !b.rigid->isActive()) continue;
        Rigidbody* body = Resolve<Rigidbody>(b.rigidbody);
        if (!body || !body->Owner()) continue;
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
        bullet_->world.updateSingleAabb(b.rigid);
        moved = true;
    }
    return moved;
}

void PhysicsWorld::SyncAll() {
    stepTransforms_.assign(colliders_.size(), nullptr);
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        if (!colliders_[i].collider.IsNone()) SyncCollider(static_cast<std::int32_t>(i));
    }
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        if (bodies_[i].rigid) SyncBody(static_cast<std::int32_t>(i));
    }
}

void PhysicsWorld::SyncMovedColliders() {
    const std::size_t count = std::min(stepTransforms_.size(), colliders_.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Transform* transform = stepTransforms_[i];
        if (transform && !colliders_[i].collider.IsNone() && transform->changeStamp() != colliders_[i].seenStamp) {
            SyncCollider(static_cast<std::int32_t>(i));
        }
    }
    stepTransforms_.clear();
}

void PhysicsWorld::SyncTransforms() {
    if (!bullet_) return;
    SyncAll();
    stepTransforms_.clear();
    bullet_->world.updateAabbs();
    if (gridDirty_) RebuildGrid();
}

void PhysicsWorld::Step(float seconds) {
    if (inStep_) {
        Log::Error("A physics step was asked for inside a physics callback; it was refused");
        return;
    }
    if (!bullet_ || !std::isfinite(seconds) || seconds <= 0.0f) return;
    StepScope scope(inStep_);
    const double start = ThreadCpuMilliseconds();
    SyncAll();
    if (gridDirty_) RebuildGrid();
    MaterialiseNearDynamics(seconds);
    bullet_->world.stepSimulation(seconds, 0);
    // Bodies moved: every collider that rides on one (its parts, triggers on its object, colliders
    // below it) is placed again, so this step's pairs are where the bodies ended up.
    if (WriteBackBodies()) {
        SyncMovedColliders();
    } else {
        stepTransforms_.clear();
    }
    if (gridDirty_) RebuildGrid();
    events_.clear();
    FindTriggerPairs();
    FindContacts();
    // The callbacks are the game's time, not the physics'.
    stepMilliseconds_ += ThreadCpuMilliseconds() - start;
    Deliver();
}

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
                if ((layerMasks_[static_cast<unsigned>(ra.layer) & 31u] &
                     (1u << (static_cast<unsigned>(rb.layer) & 31u))) == 0)
                    continue;
                if (!WorldShape::Overlap(ra.world, rb.world)) continue;
                scratchPairs_.push_back(KeyOf(partsA[x], partsB[y]));
            }
        }
    }
    FindCrowdPairs();
    std::sort(scratchPairs_.begin(), scratchPairs_.end());
    scratchPairs_.erase(std::unique(scratchPairs_.begin(), scratchPairs_.end()), scratchPairs_.end());

    auto makeEvent = [this](EventKind kind, std::uint64_t key) {
        Event e;
        e.kind = kind;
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
    triggerPairs_.swap(scratchPairs_);
}

void PhysicsWorld::FindContacts() {
    scratchContacts_.clear();
    auto slotOf = [this](const btCollisionObject* o, int childIndex) -> std::int32_t {
        if (o->getUserIndex2() == kColliderObject) return o->getUserIndex();
        const BodyRecord& body = bodies_[static_cast<std::size_t>(o->getUserIndex())];
        if (body.parts.empty()) return -1;
        const auto index = static_cast<std::size_t>(childIndex);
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
            if (point.getDistance() > kContactSlop) {
                const auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key, byKey);
                if (it == contacts_.end() || it->key != key) continue;
            }
            // Bullet's normal points from b towards a; ours towards the lower slot.
            const glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
            scratchContacts_.push_back({key, ToGlm(point.getPositionWorldOnB()), slotA < slotB ? normal : -normal});
        }
    }
    std::sort(scratchContacts_.begin(), scratchContacts_.end(),
              [](const Contact& x, const Contact& y) { return x.key < y.key; });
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
        e.relativeVelocity = velocityOf(e.a) - velocityOf(e.b);
        events_.push_back(e);
    }
    contacts_.swap(scratchContacts_);
}

// ---- the crowd ----

void PhysicsWorld::SetCrowdBroadphase(CrowdBroadphase design) {
    if (design == crowdDesign_) return;
    crowdDesign_ = design;
    EnsureBullet().broadphase.m_deferedcollide = design == CrowdBroadphase::DeferredTree;
    ReaddAll();
}

void PhysicsWorld::RebuildGrid() {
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
        const std::int32_t slot = static_cast<std::int32_t>(owner & ~kBodyOwner);
        BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
        if (!b.rigid || !b.crowd || b.inWorld == in) return;
        if (in) {
            // Its velocity comes from its moves while it is in: none before.
            b.rigid->setInterpolationWorldTransform(b.rigid->getWorldTransform());
            bullet_->world.addRigidBody(b.rigid, GroupOf(b.layer), MaskOf(b.layer));
        } else {
            bullet_->world.removeRigidBody(b.rigid);
        }
        b.inWorld = in;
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
                if (r.collider.IsNone() || !r.crowd || r.trigger || !LayersPair(b.layer, r.layer)) return;
                scratchMaterialised_.push_back(r.body >= 0 ? kBodyOwner | static_cast<std::uint32_t>(r.body)
                                                           : static_cast<std::uint32_t>(slot));
            });
        }
        std::sort(scratchMaterialised_.begin(), scratchMaterialised_.end());
        scratchMaterialised_.erase(std::unique(scratchMaterialised_.begin(), scratchMaterialised_.end()),
                                   scratchMaterialised_.end());
    }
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
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        const ColliderRecord& ra = colliders_[i];
        if (ra.collider.IsNone() || (!ra.trigger && (ra.crowd || crowdTriggers_ == 0))) continue;
        const auto self = static_cast<std::int32_t>(i);
        glm::vec3 min, max;
        ra.world.Bounds(min, max);
        grid_.Query(min, max, [&](std::int32_t other) {
            if (other == self) return;
            const ColliderRecord& rb = colliders_[static_cast<std::size_t>(other)];
            if (rb.collider.IsNone() || !rb.crowd) return;
            if (!ra.trigger && !rb.trigger) return;
            if (ra.pairKey == rb.pairKey || !LayersPair(ra.layer, rb.layer)) return;
            if (!WorldShape::Overlap(ra.world, rb.world)) return;
            scratchPairs_.push_back(KeyOf(self, other));
        });
    }
}

// ---- callbacks ----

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
    if (!StillValid(e)) return;
    const Collider* self = Resolve<Collider>(selfId);
    SceneObject* object = self ? self->Owner() : nullptr;
    if (!object || !object->activeInHierarchy() || object->IsBeingDestroyed()) return;
    ScratchIds receivers;
    for (const auto& component : object->components()) {
        if (component->AsBehaviour()) receivers->push_back(component->Id());
    }
    deliveryReceivers_ = &*receivers;
    for (std::size_t i = 0; i < receivers->size(); ++i) {
        if (!StillValid(e)) break;
        Behaviour* receiver = Resolve<Behaviour>((*receivers)[i]);
        Collider* other = Resolve<Collider>(otherId);
        if (!receiver || !receiver->isActiveAndEnabled() || !other) continue;
        deliveryReceiver_ = i;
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
                collision.normal = toA ? e.normal : -e.normal;
                collision.relativeVelocity = toA ? e.relativeVelocity : -e.relativeVelocity;
                Engine::Contain(receiver, "OnCollisionEnter",
                                [receiver, &collision] { receiver->OnCollisionEnter(collision); });
                break;
            }
        }
    }
    deliveryReceivers_ = nullptr;
}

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
        receivers->assign(deliveryReceivers_->begin(),
                          deliveryReceivers_->begin() + static_cast<std::ptrdiff_t>(count));
    } else {
        for (const auto& component : object->components()) {
            if (component->AsBehaviour()) receivers->push_back(component->Id());
        }
    }
    for (std::size_t i = 0; i < receivers->size(); ++i) {
        Behaviour* receiver = Resolve<Behaviour>((*receivers)[i]);
        Collider* other = Resolve<Collider>(plan.other);
        if (!other || !Resolve<Collider>(plan.receiver)) return;
        if (!receiver || !receiver->isActiveAndEnabled()) continue;
        Engine::Contain(receiver, "OnTriggerExit", [receiver, other] { receiver->OnTriggerExit(*other); });
    }
}

void PhysicsWorld::Deliver() {
    for (delivering_ = 0; delivering_ < events_.size(); ++delivering_) {
        const Event e = events_[delivering_];
        deliveringB_ = false;
        SendToSide(e, true);
        deliveringB_ = true;
        SendToSide(e, false);
    }
    delivering_ = SIZE_MAX;
}

// ---- queries ----

std::size_t PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, std::vector<Handle<Collider>>& results,
                                        LayerMask layers, QueryTriggers triggers, const std::string_view* tag) {
    results.clear();
    if (!bullet_ || !IsFinite(centre) || !std::isfinite(radius) || radius < 0.0f) return 0;
    if (gridDirty_) RebuildGrid();
    struct Collect final : btDbvt::ICollide {
        PhysicsWorld* world;
        glm::vec3 centre;
        float radius;
        std::uint32_t layers;
        bool withTriggers;
        const std::string_view* tag;
        std::vector<Handle<Collider>>* results;
        void Process(const btDbvtNode* leaf) override {
            const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
            if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layers) == 0) return;
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (object->getUserIndex2() == kColliderObject) {
                TestInTree(object->getUserIndex());
            } else {
                const BodyRecord& body = world->bodies_[static_cast<std::size_t>(object->getUserIndex())];
                for (std::int32_t part : body.parts) TestInTree(part);
            }
        }
        // A crowd member in Bullet's world is found in the grid.
        void TestInTree(std::int32_t slot) {
            if (!world->colliders_[static_cast<std::size_t>(slot)].crowd) Test(slot);
        }
        void Test(std::int32_t slot) {
            const ColliderRecord& r = world->colliders_[static_cast<std::size_t>(slot)];
            if (r.trigger && !withTriggers) return;
            if (!r.world.OverlapsSphere(centre, radius)) return;
            auto* collider = Resolve<Collider>(r.collider);
            if (!collider) return;
            // A scene being unloaded leaves every query at once, though its objects go later.
            const Scene* scene = collider->Owner()->scene();
            if (scene && scene->isUnloading()) return;
            if (tag && !collider->CompareTag(*tag)) return;
            results->push_back(Handle<Collider>(collider));
        }
    };
    Collect collect;
    collect.world = this;
    collect.centre = centre;
    collect.radius = radius;
    collect.layers = layers.value;
    collect.withTriggers = triggers == QueryTriggers::Collide;
    collect.tag = tag;
    collect.results = &results;
    const btDbvtVolume volume =
        btDbvtVolume::FromMM(ToBullet(centre - glm::vec3(radius)), ToBullet(centre + glm::vec3(radius)));
    for (btDbvt& tree : bullet_->broadphase.m_sets) {
        tree.collideTVNoStackAlloc(tree.m_root, volume, bullet_->queryStack, collect);
    }
    grid_.Query(centre - glm::vec3(radius), centre + glm::vec3(radius), [this, &collect](std::int32_t slot) {
        const ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
        if (r.collider.IsNone() || !r.crowd || (collect.layers & static_cast<std::uint32_t>(GroupOf(r.layer))) == 0)
            return;
        collect.Test(slot);
    });
    return results.size();
}

}  // namespace platform
