/*
 * Registers agents with the navigation system, puts them on a mesh and applies their destinations,
 * moves and warps. A component holds just an id; its state lives in a record that Enable creates
 * and Disable removes. Place picks the mesh and polygon for a position, Bind and Unbind attach and
 * detach the record, and WriteTransform copies the result to the scene object. SetDestination and
 * Place both use ApplyDestination, which also decides whether the agent joins the target its mesh
 * shares.
 */
#include "platform/navigation/internal/NavigationSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/base/CpuClock.h"
#include "platform/base/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/loop/internal/EngineSystems.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshStaticObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/internal/NavGeometry.h"
#include "platform/navigation/internal/NavigationHelpers.h"
#include "platform/objects/ObjectRegistry.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/Scene.h"
#include "platform/scenes/SceneManager.h"

namespace platform {

using namespace nav_internal;

// ---- agents ----

const AgentRecord* NavigationSystem::Find(const NavMeshAgent& agent) const { return agents_.Find(IdOf(agent)); }

void NavigationSystem::Enable(NavMeshAgent& agent) {
    if (agents_.Find(IdOf(agent))) return;
    const AgentId id = agents_.Add();
    agent.agentSlot_ = id.slot;
    agent.agentGeneration_ = id.generation;
    AgentRecord& record = *agents_.Find(id);
    // The record is filled in before EnsureBuilt because BuildMesh resolves record.component to
    // place agents that are off the meshes, and skips a record whose component it can't resolve.
    record.component = agent.Id();
    record.transform = &agent.transform();
    record.settings = ReadSettings(agent);
    const glm::vec3 position = agent.transform().position();
    record.position = position;
    record.written = position;
    EnsureBuilt();
    // The build may have placed it already (it was in the table, off the mesh).
    AgentRecord* again = agents_.Find(id);
    if (again && again->mesh < 0) Place(*again, position);
}

void NavigationSystem::Disable(NavMeshAgent& agent) {
    const AgentId id = IdOf(agent);
    // Unbind runs before the record goes, since the crowd index it has to free is stored there.
    if (AgentRecord* record = agents_.Find(id)) {
        Unbind(*record);
        agents_.Remove(id);
    }
    agent.agentSlot_ = UINT32_MAX;
    agent.agentGeneration_ = 0;
}

// Overwrites crowdIndex without freeing a crowd agent, so a record moved by DetourCrowd must go
// through Unbind first. Place does that when the mesh changes and teleports when it doesn't.
// Destination fields are left alone.
void NavigationSystem::Bind(AgentRecord& record, int mesh, const glm::vec3& position, PolyRef poly) {
    record.mesh = mesh;
    record.position = position;
    record.poly = poly;
    record.velocity = glm::vec3(0.0f);
    record.desiredVelocity = glm::vec3(0.0f);
    record.mover = AgentMover::None;
    record.crowdIndex = -1;
}

// The crowd agent is removed first, as that needs the mesh and crowdIndex cleared below. The
// destination is dropped, but record.position and the mesh's shared target stay.
void NavigationSystem::Unbind(AgentRecord& record) {
    if (record.mover == AgentMover::Detour) {
        if (MeshSlot* mesh = MeshAt(record.mesh)) mesh->crowd->Remove(record.crowdIndex);
    }
    record.crowdIndex = -1;
    record.mover = AgentMover::None;
    record.mesh = -1;
    record.poly = 0;
    record.hasDestination = false;
    record.sharesTarget = false;
    record.targetDirty = false;
    record.arrived = false;
    record.velocity = glm::vec3(0.0f);
    record.desiredVelocity = glm::vec3(0.0f);
    record.remaining = 0.0f;
}

// A position that isn't finite, or has no mesh within kPlacementReach, takes the agent off its
// mesh; the record then keeps the given position and the transform is not written.
void NavigationSystem::Place(AgentRecord& record, const glm::vec3& position) {
    record.written = position;
    glm::vec3 nearest;
    PolyRef ref = 0;
    const int mesh = Finite(position) ? NearestOnAny(position, NavMeshAgent::kPlacementReach, nearest, ref) : -1;
    if (mesh < 0) {
        Unbind(record);
        record.position = position;
        return;
    }
    // A destination survives a move within one mesh but not a change of mesh, where Unbind clears
    // it.
    const bool keep = record.hasDestination && record.mesh == mesh;
    const glm::vec3 destination = record.destination;
    if (record.mesh == mesh && record.mover == AgentMover::Detour) {
        // Same mesh: the crowd agent jumps and keeps its target.
        MeshAt(mesh)->crowd->Teleport(record.crowdIndex, nearest);
        record.position = nearest;
        record.poly = ref;
        record.velocity = glm::vec3(0.0f);
    } else {
        if (record.mesh != mesh) Unbind(record);
        Bind(record, mesh, nearest, ref);
        if (keep) ApplyDestination(record, destination);
    }
    WriteTransform(record);
}

void NavigationSystem::WriteTransform(AgentRecord& record) {
    auto* agent = static_cast<NavMeshAgent*>(ObjectRegistry::Resolve(record.component));
    if (!agent) return;
    agent->transform().SetPosition(record.position);
    // Read back so that written holds what the transform reports, not what it was asked for.
    record.written = agent->transform().position();
}

bool NavigationSystem::ApplyDestination(AgentRecord& record, const glm::vec3& target) {
    MeshSlot* mesh = MeshAt(record.mesh);
    if (!mesh || !Finite(target)) return false;
    glm::vec3 point;
    PolyRef ref = 0;
    // Snaps the target to the agent's own mesh. On failure the earlier destination stays in force,
    // as nothing has been written yet.
    if (!Nearest(record.mesh, target, kDestinationReach, point, ref)) return false;
    record.destination = point;
    record.destinationPoly = ref;
    record.hasDestination = true;
    record.targetDirty = true;
    record.arrived = false;
    record.remaining = glm::length(point - record.position);
    // The shared target follows the destinations set close to it: as close as a target could
    // have moved since the last one (so destinations set apart at the same moment are different
    // targets), and never more than kShareRadius.
    const double now = Time::GameTimePrecise();
    // A destination set at the same moment as the last join must lie within 0.05 of the target;
    // after 0.1 seconds the reach is 0.05 + 12 * 0.1 = 1.25, and from about 0.12 seconds on it
    // stays at 1.5. Height is ignored.
    const float reach = std::min(kShareRadius, 0.05f + kTargetSpeed * static_cast<float>(now - mesh->lastJoin));
    if (mesh->hasTarget && glm::length(XZ(point) - XZ(mesh->target)) <= reach) {
        mesh->target = point;
        mesh->lastJoin = now;
        record.sharesTarget = true;
    } else if (!mesh->hasTarget || now - mesh->lastJoin > kTargetHoldSeconds) {
        // A destination 5 units from the target, set 0.5 seconds after the last join, fails both
        // tests and goes unshared; set 1.6 seconds after it, it gets here and replaces the target.
        mesh->hasTarget = true;
        mesh->target = point;
        mesh->lastJoin = now;
        record.sharesTarget = true;
    } else {
        record.sharesTarget = false;
    }
    return true;
}

bool NavigationSystem::SetDestination(const NavMeshAgent& agent, const glm::vec3& target) {
    AgentRecord* record = agents_.Find(IdOf(agent));
    if (!record || record->mesh < 0) return false;
    return ApplyDestination(*record, target);
}

void NavigationSystem::ResetPath(const NavMeshAgent& agent) {
    AgentRecord* record = agents_.Find(IdOf(agent));
    if (!record || record->mesh < 0) return;
    // The agent stays in the crowd and loses just its target, so its mover doesn't change.
    if (record->mover == AgentMover::Detour) MeshAt(record->mesh)->crowd->ClearTarget(record->crowdIndex);
    record->hasDestination = false;
    record->sharesTarget = false;
    record->targetDirty = false;
    record->arrived = false;
    record->remaining = 0.0f;
    record->velocity = glm::vec3(0.0f);
    record->desiredVelocity = glm::vec3(0.0f);
}

void NavigationSystem::Move(const NavMeshAgent& agent, const glm::vec3& offset) {
    AgentRecord* record = agents_.Find(IdOf(agent));
    if (!record || record->mesh < 0 || !Finite(offset)) return;
    MeshSlot* mesh = MeshAt(record->mesh);
    PolyRef poly = record->mover == AgentMover::Detour ? mesh->crowd->Poly(record->crowdIndex) : record->poly;
    if (record->mover == AgentMover::Detour) record->position = mesh->crowd->Position(record->crowdIndex);
    // The polygon may be gone, for instance after an obstacle changed its tile, so the agent is
    // snapped to the mesh again before it moves.
    if (!mesh->tiles->IsValid(poly)) {
        glm::vec3 nearest;
        if (!Nearest(record->mesh, record->position, NavMeshAgent::kPlacementReach, nearest, poly)) return;
        record->position = nearest;
    }
    glm::vec3 result;
    if (!mesh->tiles->MoveAlong(poly, record->position, record->position + offset, result)) return;
    record->position = result;
    record->poly = poly;
    // The next Move starts from the crowd's position, so the crowd has to learn of this one.
    if (record->mover == AgentMover::Detour) mesh->crowd->MovePosition(record->crowdIndex, result);
    WriteTransform(*record);
}

bool NavigationSystem::Warp(const NavMeshAgent& agent, const glm::vec3& position) {
    AgentRecord* record = agents_.Find(IdOf(agent));
    if (!record) return false;
    EnsureBuilt();
    // The build can replace meshes and place agents again, so the record is looked up afresh.
    record = agents_.Find(IdOf(agent));
    if (!record) return false;
    // With no mesh in reach the agent still leaves its old mesh, and the result is false.
    Place(*record, position);
    return record->mesh >= 0;
}

bool NavigationSystem::Pending(const AgentRecord& record) const {
    if (!record.hasDestination) return false;
    if (record.targetDirty) return true;
    const MeshSlot* mesh = MeshAt(record.mesh);
    return record.mover == AgentMover::Detour && mesh && mesh->crowd->Pending(record.crowdIndex);
}

AgentMover NavigationSystem::MoverOf(const NavMeshAgent& agent) const {
    const AgentRecord* record = Find(agent);
    return record ? record->mover : AgentMover::None;
}

const NavMeshTiles* NavigationSystem::MeshOf(const Scene& scene) const {
    const MeshSlot* mesh = MeshAt(MeshIndexOf(scene.handle()));
    return mesh ? mesh->tiles.get() : nullptr;
}

const FlowField* NavigationSystem::FieldOf(const Scene& scene) const {
    const MeshSlot* mesh = MeshAt(MeshIndexOf(scene.handle()));
    return mesh ? &mesh->field : nullptr;
}

bool NavigationSystem::TilesPending() const {
    // A change passes two stages: the record waits until the tile cache takes it, then the mesh
    // stays busy until its tiles are done.
    for (const auto& obstacle : obstacles_) {
        if (obstacle.wanted != obstacle.applied) return true;
    }
    return std::any_of(meshes_.begin(), meshes_.end(), [](const auto& m) { return m && m->tilesBusy; });
}

}  // namespace platform
