/*
 * Forwards the static physics calls to the current PhysicsWorld, which holds all the state. When
 * there is no world, queries and getters answer with defaults and stepping or syncing does
 * nothing, whereas the calls that change settings go through Require.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/Collider.h"
#include "platform/physics/internal/PhysicsWorld.h"

namespace platform {

std::size_t Physics::OverlapSphere(const glm::vec3& centre, float radius, std::vector<Handle<Collider>>& results,
                                   LayerMask layers, QueryTriggers triggers) {
    PhysicsWorld* world = PhysicsWorld::Instance();
    if (!world) {
        // Cleared here too, so hits from an earlier query don't linger in a reused list.
        results.clear();
        return 0;
    }
    return world->OverlapSphere(centre, radius, results, layers, triggers, nullptr);
}

std::size_t Physics::OverlapSphereWithTag(const glm::vec3& centre, float radius, std::string_view tag,
                                          std::vector<Handle<Collider>>& results, LayerMask layers,
                                          QueryTriggers triggers) {
    PhysicsWorld* world = PhysicsWorld::Instance();
    if (!world) {
        results.clear();
        return 0;
    }
    // The pointer is to this call's own parameter, so it is good only until the query returns; the
    // untagged query passes null instead.
    return world->OverlapSphere(centre, radius, results, layers, triggers, &tag);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The world records which layers collide, hence the negation.
    PhysicsWorld::Require().SetLayersCollide(layerA, layerB, !ignore);
}

// Without a world the mask holds every layer, so no pair reads as ignored.
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) { return !CollisionMask(layerA).Contains(layerB); }

LayerMask Physics::CollisionMask(int layer) {
    const PhysicsWorld* world = PhysicsWorld::Instance();
    return world ? world->CollisionMask(layer) : kAllLayers;
}

glm::vec3 Physics::gravity() {
    const PhysicsWorld* world = PhysicsWorld::Instance();
    // The fallback equals the gravity each run starts with.
    return world ? world->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& gravity) { PhysicsWorld::Require().SetGravity(gravity); }

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->SyncTransforms();
}

void Physics::Simulate(float seconds) {
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->Step(seconds);
}

PhysicsStats Physics::Stats() {
    const PhysicsWorld* world = PhysicsWorld::Instance();
    return world ? world->Stats() : PhysicsStats{};
}

void Physics::SetCrowdBroadphase(CrowdBroadphase design) { PhysicsWorld::Require().SetCrowdBroadphase(design); }

}  // namespace platform
