/*
 * Collects the colliders that touch a sphere by searching two structures, Bullet's broadphase
 * trees and the grid of crowd colliders, and passing the candidates of both to one exact test.
 * Crowd colliders are taken from the grid alone and others from the trees alone, so neither search
 * repeats what the other found. Shapes are read as last synced: a transform changed since then is
 * not seen until SyncTransforms or Step runs.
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

// ---- queries ----

std::size_t PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, std::vector<Handle<Collider>>& results,
                                        LayerMask layers, QueryTriggers triggers, const std::string_view* tag) {
    results.clear();
    // The results are already cleared, so a refused query also leaves the caller an empty list. A
    // radius of 0 is accepted and asks which colliders hold the point.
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
            // One test of the group covers a whole body, because SyncBody gives the body's layer
            // to its parts.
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
            // The trees and the grid compare boxes. A centre of (1, 2, 3) with radius 2 searches
            // from (-1, 0, 1) to (3, 4, 5), and a collider near a corner of that box can still be
            // outside the sphere.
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
        // The traversal stack is shared by the world's queries to spare an allocation, so two
        // queries must not run at the same time.
        tree.collideTVNoStackAlloc(tree.m_root, volume, bullet_->queryStack, collect);
    }
    grid_.Query(centre - glm::vec3(radius), centre + glm::vec3(radius), [this, &collect](std::int32_t slot) {
        const ColliderRecord& r = colliders_[static_cast<std::size_t>(slot)];
        // The grid is searched by box alone, so the layer filter that Process applies to the trees
        // is repeated here.
        if (r.collider.IsNone() || !r.crowd || (collect.layers & static_cast<std::uint32_t>(GroupOf(r.layer))) == 0)
            return;
        collect.Test(slot);
    });
    return results.size();
}

}  // namespace platform
