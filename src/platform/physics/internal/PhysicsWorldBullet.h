#pragma once

#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include "platform/objects/ObjectRegistry.h"
#include "platform/physics/internal/PhysicsWorld.h"

// What the parts of PhysicsWorld share (its records and lifetime, the step, the events, the
// queries): Bullet's objects behind the world, the tuning they are built with, and the conversions
// between Bullet's maths and the engine's. Only PhysicsWorld's own sources include it.

namespace platform {
namespace physics_internal {

// What a Bullet object's user index 2 says its user index is.
inline constexpr int kColliderObject = 0;  // a collider slot: a collider that stands alone
inline constexpr int kBodyObject = 1;      // a body slot: a rigid body made of its parts

inline constexpr float kMinimumSize = 1e-4f;
// A solid pair starts touching when a contact point comes this close; it stays touching for as
// long as Bullet keeps a point, so a resting contact does not flicker into new enters.
inline constexpr float kContactSlop = 0.01f;
inline constexpr float kAngularDamping = 0.05f;
// Contact manifolds and pair algorithms held ready; more come from the heap.
inline constexpr int kPoolSize = 1024;
inline constexpr std::size_t kReservedPairs = 4096;
inline constexpr std::size_t kReservedContacts = 256;
// A moving collider's broadphase box reaches this many half-sizes ahead in the direction it moved,
// so a walking enemy re-enters the trees every dozen steps instead of every step (the re-entry,
// which tests the box against both trees, was half of a horde's step). Queries see a few more
// candidates for it, which the exact test drops.
inline constexpr float kBoxPrediction = 2.0f;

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

inline btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

inline bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }
inline glm::vec3 Finite(const glm::vec3& value, const glm::vec3& fallback) {
    return IsFinite(value) ? value : fallback;
}
inline float SafeMass(float mass) {
    return std::isfinite(mass) && mass > kMinimumSize ? mass : (mass > 0.0f ? 1.0f : kMinimumSize);
}

template <class T>
T* Resolve(ObjectId id) {
    return ObjectRegistry::ResolveAs<T>(id);
}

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

}  // namespace physics_internal

struct PhysicsWorld::Bullet {
    explicit Bullet(const PhysicsWorld& owner);
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    physics_internal::DynamicsWorld world;
    physics_internal::PairFilter filter;
    btAlignedObjectArray<const btDbvtNode*> queryStack;
};

}  // namespace platform
