#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/base/LayerMask.h"
#include "platform/objects/Handle.h"

namespace platform {

class Collider;

enum class QueryTriggers { Collide, Ignore };

// Where the colliders of a layer that ignores itself (standing alone or on kinematic bodies) are
// kept: a grid of their own (the default), or Bullet's tree like every other collider, which
// searches the tree on every move (Tree) or once per step (DeferredTree). The trees are there for
// the benchmark that compares the designs; what the queries and callbacks report is the same.
enum class CrowdBroadphase { Grid, Tree, DeferredTree };

// Counts of what the physics world holds, for benchmarks and tests.
struct PhysicsStats {
    std::size_t colliders = 0;        // enabled colliders on active objects
    std::size_t bodies = 0;           // rigid bodies on active objects
    std::size_t broadphasePairs = 0;  // candidate pairs whose boxes touch
    std::size_t triggerPairs = 0;     // overlapping pairs with a trigger, as of the last step
    std::size_t contacts = 0;         // touching solid pairs, as of the last step
    double stepMilliseconds = 0.0;    // the thread's CPU time in every step since the run started
};

// The physics world of the running engine (Bullet underneath). The engine steps it once per fixed
// step, after the OnFixedUpdate callbacks: colliders and kinematic bodies take their transforms'
// poses, the simulation runs, dynamic bodies write theirs back, then the trigger and collision
// callbacks of the step are delivered. Each run of the engine starts with an empty world, gravity
// (0, -9.81, 0) and every layer colliding with every other.
//
// Queries see the colliders where the last step (or SyncTransforms) put them; a collider that was
// just enabled is seen at once, at its pose of that moment.
class Physics {
public:
    static constexpr LayerMask kAllLayers{0xFFFFFFFFu};

    // Every enabled collider on an active object, of a layer in `layers`, that overlaps the ball
    // (touching counts). `results` is cleared and filled, in broadphase order; its storage is
    // reused, so a caller that keeps one list allocates nothing per query. An object with two
    // colliders in the ball is listed twice. Returns the count.
    static std::size_t OverlapSphere(const glm::vec3& centre, float radius, std::vector<Handle<Collider>>& results,
                                     LayerMask layers = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    // The same, keeping only colliders whose object carries `tag`.
    static std::size_t OverlapSphereWithTag(const glm::vec3& centre, float radius, std::string_view tag,
                                            std::vector<Handle<Collider>>& results, LayerMask layers = kAllLayers,
                                            QueryTriggers triggers = QueryTriggers::Collide);

    // Layer collision matrix: colliders of two layers that ignore each other never pair, neither
    // for contacts nor for triggers (queries still see both). Layers are taken modulo 32.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // The layers a layer pairs with.
    static LayerMask CollisionMask(int layer);

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& gravity);

    // Moves every collider and kinematic body to its transform now, so a query sees this
    // frame's moves; the step does this itself.
    static void SyncTransforms();
    // One physics step of `seconds` with its callbacks, as the engine's fixed step runs it (for
    // tools and benchmarks; refused inside a physics callback).
    static void Simulate(float seconds);

    static PhysicsStats Stats();
    static void SetCrowdBroadphase(CrowdBroadphase design);
};

}  // namespace platform
