#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/objects/Behaviour.h"

namespace platform {

// An object that walks on the navigation mesh.
//
// Placement: enabling the agent (or its object) places it at the mesh point nearest to its
// transform when one lies within kPlacementReach, and moves the transform there; otherwise the
// agent is off the mesh (isOnNavMesh() false) and does nothing until it is enabled or warped
// again. To teleport: disable, move the transform, enable, as with a jump. Moving the transform of
// an enabled agent from outside (a tween, a script) re-places the agent where the transform went,
// as Warp does.
//
// Moving: with a destination the agent steers there at up to `speed`, changing velocity by at
// most `acceleration` per second, turns its object towards its motion at `angularSpeed` (when
// `updateRotation`), slows down on its last stretch (when `autoBraking`) and stops within
// `stoppingDistance`. It keeps `radius` from other agents, giving way to agents of a lower
// `avoidancePriority` (0 to 199; lower is more important). Move() is a relative step along the
// surface, taken inside the call, with or without a destination. Every agent updates once per
// frame, after routines and tweens and before OnLateUpdate, and writes its position to its
// transform. Settings are read at every update, so a change applies from the next frame.
//
// Who moves it: an agent heading for a destination of its own moves on DetourCrowd; one of many
// (eight or more) whose destinations follow one moving target (a horde chasing the player, each
// re-targeting now and then) moves on a flow field towards the newest of those destinations, and
// stops within its stopping distance of its own destination or of that newest one. Game code sees
// the same operations either way; the one difference is that a horde agent between two
// re-targetings already heads for where the target went.
//
// Disabled, off the mesh, or with its scene's mesh unloaded, the agent does not move and answers
// false, zero or its last destination. Nothing here calls back into game code.
class NavMeshAgent final : public Behaviour {
public:
    // How far from the mesh an agent may be enabled or warped and still be placed on it.
    static constexpr float kPlacementReach = 1.0f;

    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    int avoidancePriority = 50;
    bool autoBraking = true;
    bool updateRotation = true;

    ~NavMeshAgent() override;

    // Sets the point to walk to (moved to the nearest mesh point within a few units). False, with
    // nothing changed, when the agent is off the mesh or the point is far from any mesh.
    bool SetDestination(const glm::vec3& target);
    // The last destination set (its mesh point); the agent's own position when it has none.
    glm::vec3 destination() const;
    // Forgets the destination; the agent stops where it is.
    void ResetPath();
    // A destination is set (and not reset); it stays set after the agent arrives.
    bool hasPath() const;
    // The route to a new destination is still being worked out.
    bool pathPending() const;
    // Distance left along the route, 0 without a destination.
    float remainingDistance() const;

    // A step of `offset` along the mesh surface from where the agent stands, done inside the call
    // and written to the transform: it slides along walls and never leaves the mesh. Meant for
    // per-frame steps: a long step may pass through an obstacle (use NavMesh::Raycast for those).
    void Move(const glm::vec3& offset);
    // Places the agent at the mesh point nearest to `position` within kPlacementReach, keeping its
    // destination; false (and off the mesh) when there is none.
    bool Warp(const glm::vec3& position);

    bool isOnNavMesh() const;
    // Velocity of the last update (units per second), and the velocity it was steering for.
    glm::vec3 velocity() const;
    glm::vec3 desiredVelocity() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    std::uint32_t agentSlot_ = UINT32_MAX;
    std::uint32_t agentGeneration_ = 0;
};

}  // namespace platform
