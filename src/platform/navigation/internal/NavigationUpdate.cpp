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

namespace {

constexpr float kArriveEpsilon = 0.05f;
constexpr float kDirectRadius = 1.0f;
constexpr float kSeparationMargin = 0.05f;
constexpr float kSeparationWeight = 2.0f;
// How many agents ahead the update's walks fetch an agent's component and transform.
constexpr std::size_t kFetchAhead = 12;

DetourCrowdDriver::Params CrowdParams(const AgentSettings& s) { return {s.radius, s.height, s.speed, s.acceleration}; }

// A unit vector for two agents standing on the same spot, the same every frame for the pair.
glm::vec2 PairDirection(std::uint32_t a, std::uint32_t b) {
    const float angle = static_cast<float>((a * 2654435761u) ^ (b * 40503u)) * (6.2831853f / 4294967296.0f);
    return {std::cos(angle), std::sin(angle)};
}

}  // namespace

// ---- the update ----

void NavigationSystem::SyncAgents() {
    // Components first (the registry is one array), then their settings and transforms. Those lie
    // all over the heap: each agent's are fetched some agents ahead.
    const std::size_t count = agents_.size();
    components_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        components_[i] = static_cast<NavMeshAgent*>(ObjectRegistry::Resolve(agents_[i].component));
    }
    transforms_.assign(count, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kFetchAhead < count && components_[i + kFetchAhead]) {
            __builtin_prefetch(components_[i + kFetchAhead]);
            __builtin_prefetch(&components_[i + kFetchAhead]->speed);
            agents_[i + kFetchAhead].transform->PrefetchPose();
        }
        AgentRecord& record = agents_[i];
        NavMeshAgent* agent = components_[i];
        if (!agent) continue;
        transforms_[i] = record.transform;
        const AgentSettings settings = ReadSettings(*agent);
        if (!(settings == record.settings)) {
            record.settings = settings;
            if (record.mover == AgentMover::Detour) {
                MeshAt(record.mesh)->crowd->SetParams(record.crowdIndex, CrowdParams(settings));
            }
        }
        // A transform moved by someone else takes the agent with it. Unchanged since the agent's own
        // write (the usual case), it is not read at all.
        const Transform& transform = *record.transform;
        const std::uint64_t stamp = transform.changeStamp();
        if (stamp == record.seenStamp) continue;
        record.seenStamp = stamp;
        const glm::vec3 position = transform.position();
        const glm::vec3 d = position - record.written;
        if (d.x * d.x + d.y * d.y + d.z * d.z > kMovedTolerance * kMovedTolerance) Place(record, position);
    }
}

void NavigationSystem::SetMover(AgentRecord& record, AgentMover mover) {
    if (record.mover == mover) return;
    MeshSlot* mesh = MeshAt(record.mesh);
    if (!mesh) return;
    if (record.mover == AgentMover::Detour) {
        record.position = mesh->crowd->Position(record.crowdIndex);
        record.velocity = mesh->crowd->Velocity(record.crowdIndex);
        record.poly = mesh->crowd->Poly(record.crowdIndex);
        mesh->crowd->Remove(record.crowdIndex);
        record.crowdIndex = -1;
    }
    record.mover = mover;
    if (mover == AgentMover::Detour) {
        record.crowdIndex = mesh->crowd->Add(record.position, record.velocity, CrowdParams(record.settings));
        if (record.crowdIndex < 0) {
            Log::Error("Navigation: DetourCrowd refused an agent on scene '" + mesh->sceneName + "'");
            record.mover = AgentMover::None;
            return;
        }
        record.targetDirty = true;
    } else if (mover == AgentMover::None) {
        record.velocity = glm::vec3(0.0f);
        record.desiredVelocity = glm::vec3(0.0f);
    }
}

void NavigationSystem::UpdateMembership(int meshIndex) {
    MeshSlot& mesh = *MeshAt(meshIndex);
    int sharing = 0;
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        AgentRecord& record = agents_[i];
        if (record.mesh != meshIndex || !record.hasDestination || !record.sharesTarget) continue;
        if (!mesh.hasTarget || glm::length(XZ(record.destination) - XZ(mesh.target)) > kKeepRadius) {
            record.sharesTarget = false;
            record.targetDirty = true;  // its own destination, for DetourCrowd
            continue;
        }
        ++sharing;
    }
    const int needed = mesh.hordeActive ? kHordeLeave : kHordeJoin;
    mesh.hordeActive = hordeEnabled_ && mesh.field.initialized() && sharing >= needed;
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        AgentRecord& record = agents_[i];
        if (record.mesh != meshIndex) continue;
        const AgentMover wanted = !record.hasDestination                    ? AgentMover::None
                                  : record.sharesTarget && mesh.hordeActive ? AgentMover::Horde
                                                                            : AgentMover::Detour;
        SetMover(record, wanted);
        if (record.mover == AgentMover::Detour && record.targetDirty) {
            mesh.crowd->SetTarget(record.crowdIndex, record.destinationPoly, record.destination);
            record.targetDirty = false;
        } else if (record.mover == AgentMover::Horde) {
            record.targetDirty = false;
        }
    }
}

void NavigationSystem::StepField(MeshSlot& mesh) {
    if (!mesh.hordeActive) return;
    FlowField& field = mesh.field;
    ++mesh.framesSinceField;
    const glm::vec2 target = XZ(mesh.target);
    if (!field.building()) {
        const bool stale = !field.ready() || glm::length(field.goal() - target) > field.cellSize();
        if (mesh.maskChanged || (stale && (!field.ready() || mesh.framesSinceField >= kFramesBetweenFields))) {
            // The field needs to reach as far as the horde is.
            points_.clear();
            for (std::size_t i = 0; i < agents_.size(); ++i) {
                const AgentRecord& record = agents_[i];
                if (record.mover == AgentMover::Horde && MeshAt(record.mesh) == &mesh) {
                    points_.push_back(XZ(record.position));
                }
            }
            if (field.StartBuild(target, points_.data(), points_.size())) {
                mesh.framesSinceField = 0;
                mesh.maskChanged = false;
            }
        }
    }
    if (!field.building()) return;
    int done = 0;
    if (field.Advance(kFieldCellsPerFrame, done)) ++stats_.fieldBuilds;
    stats_.fieldCellsLastFrame += done;
}

void NavigationSystem::StepDetour(int meshIndex, float dt) {
    MeshSlot& mesh = *MeshAt(meshIndex);
    if (mesh.crowd->count() == 0) return;
    mesh.crowd->Update(dt);
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        AgentRecord& record = agents_[i];
        if (record.mesh != meshIndex || record.mover != AgentMover::Detour) continue;
        const int index = record.crowdIndex;
        record.position = mesh.crowd->Position(index);
        record.velocity = mesh.crowd->Velocity(index);
        record.desiredVelocity = mesh.crowd->DesiredVelocity(index);
        if (record.arrived) {
            record.remaining = glm::length(record.destination - record.position);
            continue;
        }
        if (mesh.crowd->Pending(index)) continue;
        record.remaining = mesh.crowd->Remaining(index);
        if (record.remaining <= std::max(record.settings.stoppingDistance, kArriveEpsilon)) {
            mesh.crowd->ClearTarget(index);
            record.arrived = true;
        }
    }
}

void NavigationSystem::StepHorde(int meshIndex, float dt) {
    MeshSlot& mesh = *MeshAt(meshIndex);
    if (!mesh.hordeActive) return;
    GatherNeighbours(meshIndex);
    Separate();
    SteerHorde(mesh, dt);
}

// Every agent of the mesh is a neighbour; only the horde steers. Neighbours are read from a
// compact copy, not from the records.
void NavigationSystem::GatherNeighbours(int meshIndex) {
    points_.clear();
    radii_.clear();
    neighbours_.clear();
    pointAgent_.clear();
    glm::vec2 lo(0.0f), hi(0.0f);
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        const AgentRecord& record = agents_[i];
        if (record.mesh != meshIndex) continue;
        const glm::vec2 p = XZ(record.position);
        lo = points_.empty() ? p : glm::min(lo, p);
        hi = points_.empty() ? p : glm::max(hi, p);
        points_.push_back(p);
        radii_.push_back(record.settings.radius);
        neighbours_.push_back({record.settings.radius, static_cast<std::int16_t>(record.settings.priority),
                               record.mover == AgentMover::Horde});
        pointAgent_.push_back(static_cast<std::uint32_t>(i));
    }
    grid_.Build(points_.data(), radii_.data(), points_.size(), kSeparationMargin, lo, hi);
}

// Each overlapping pair pushes its two agents apart, the one that gives way (the less important: a
// higher priority number; and anyone beside an agent outside the horde, which does not move aside)
// taking the push; equals share it.
void NavigationSystem::Separate() {
    // In the grid's order, so a pair's two agents and their pushes lie close in memory.
    const std::uint32_t count = grid_.count();
    sortedNeighbours_.resize(count);
    grid_.Sort(neighbours_.data(), sortedNeighbours_.data());
    sortedPush_.assign(count, glm::vec2(0.0f));
    const Neighbour* nb = sortedNeighbours_.data();
    glm::vec2* push = sortedPush_.data();
    // The grid meets each agent's pairs one after another: its own push adds up in a register
    // and goes to memory once it has moved on to the next (never one of the others in its pairs).
    std::uint32_t current = UINT32_MAX;
    glm::vec2 own(0.0f);
    grid_.ForEachPair([&](std::uint32_t i, std::uint32_t j, const glm::vec2& d, float d2) {
        if (i != current) {
            if (current != UINT32_MAX) push[current] += own;
            current = i;
            own = glm::vec2(0.0f);
        }
        const Neighbour& a = nb[i];
        const Neighbour& b = nb[j];
        if (!a.horde && !b.horde) return;
        const float reach = a.radius + b.radius + kSeparationMargin;
        float shareA = 0.0f, shareB = 0.0f;
        if (a.priority != b.priority) {
            (a.priority > b.priority ? shareA : shareB) = 1.0f;
        } else {
            shareA = b.horde ? 0.5f : 1.0f;
            shareB = a.horde ? 0.5f : 1.0f;
        }
        if (!a.horde) shareA = 0.0f;
        if (!b.horde) shareB = 0.0f;
        // The unit vector apart scaled by the overlap (1 touching centres, 0 at reach).
        glm::vec2 apart;
        if (d2 < 1e-8f) {  // on the same spot: a fixed way apart for the pair
            const std::uint32_t oi = grid_.OriginalOf(i), oj = grid_.OriginalOf(j);
            apart = oi < oj ? PairDirection(oi, oj) : -PairDirection(oj, oi);
        } else {
            const float distance = std::sqrt(d2);
            apart = d * ((reach - distance) / (reach * distance));
        }
        own += apart * shareA;
        push[j] -= apart * shareB;
    });
    if (current != UINT32_MAX) push[current] += own;
    push_.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) push_[grid_.OriginalOf(i)] = push[i];
}

// Each horde member follows the field (or heads straight for the target near it), adds its push
// and moves, its change of velocity held to its acceleration.
void NavigationSystem::SteerHorde(const MeshSlot& mesh, float dt) {
    const FlowField& field = mesh.field;
    const glm::vec2 target = XZ(mesh.target);
    const glm::vec2 fieldGoal = field.goal();
    // While a newer field is on its way, agents closer to the old goal than it lies from the
    // target walk straight at the target instead of gathering round the old goal.
    const float lag = field.ready() ? glm::length(target - fieldGoal) : 0.0f;
    const float direct = kDirectRadius + lag;

    for (std::size_t k = 0; k < points_.size(); ++k) {
        if (!neighbours_[k].horde) continue;
        AgentRecord& a = agents_[pointAgent_[k]];
        const AgentSettings& s = a.settings;
        const glm::vec2 p = points_[k];
        const float stop = std::max(s.stoppingDistance, kArriveEpsilon);
        const float toDestination = glm::length(XZ(a.destination) - p);
        const float toTarget = glm::length(target - p);
        a.arrived = toDestination <= stop || toTarget <= stop;
        glm::vec2 direction(0.0f);
        float remaining = std::min(toDestination, toTarget);
        if (!a.arrived) {
            FlowField::Sample sample = field.At(p);
            if (sample.valid && sample.distance > direct) {
                direction = sample.direction;
                remaining = sample.distance + lag;
            } else {
                direction = (target - p) / toTarget;  // near the target, or off the field
                remaining = toTarget;
            }
        }
        a.remaining = remaining;
        float speed = s.speed;
        if (s.autoBraking && !a.arrived) {
            const float slowDown = 2.0f * s.radius;
            const float left = std::min(remaining, toDestination);
            if (left < slowDown) speed *= left / slowDown;
        }
        glm::vec2 wanted = direction * speed;

        const glm::vec2 push = push_[k];
        wanted += push * (s.speed * kSeparationWeight);
        const float wantedLength2 = wanted.x * wanted.x + wanted.y * wanted.y;
        if (wantedLength2 > s.speed * s.speed) wanted *= s.speed / std::sqrt(wantedLength2);
        a.desiredVelocity = glm::vec3(wanted.x, 0.0f, wanted.y);
        const glm::vec2 velocity = XZ(a.velocity);
        glm::vec2 change = wanted - velocity;
        const float maxChange = s.acceleration * dt;
        const float changeLength2 = change.x * change.x + change.y * change.y;
        if (changeLength2 > maxChange * maxChange) change *= maxChange / std::sqrt(changeLength2);
        // Moving it now leaves the others' steering alone: separation read the positions before.
        const glm::vec2 to = field.Constrain(p, (velocity + change) * dt);
        const glm::vec2 actual = (to - p) / dt;
        a.velocity = glm::vec3(actual.x, 0.0f, actual.y);
        a.position = glm::vec3(to.x, field.Height(to, a.position.y), to.y);
    }
}

void NavigationSystem::WriteTransforms(float dt) {
    float cachedSpeed = -1.0f, turnCos = 1.0f, turnSin = 0.0f;
    const std::size_t count = agents_.size();
    for (std::size_t i = 0; i < count; ++i) {
        AgentRecord& record = agents_[i];
        if (i + kFetchAhead < count && transforms_[i + kFetchAhead]) transforms_[i + kFetchAhead]->PrefetchPose();
        if (record.mover == AgentMover::None || !transforms_[i]) continue;
        Transform& transform = *transforms_[i];
        // Only a move is written: a standing agent leaves its transform, and its stamp, alone. Since
        // SyncAgents looked, only Place wrote transforms, and it keeps `written` true.
        const bool move = record.position != record.written;
        bool turn = false;
        glm::quat facingRotation(1.0f, 0.0f, 0.0f, 0.0f);
        const AgentSettings& s = record.settings;
        const float vx = record.velocity.x, vz = record.velocity.z;
        const float speed2 = vx * vx + vz * vz;
        if (s.updateRotation && speed2 >= 0.01f) {
            // Turn about the vertical axis towards the motion, at most angularSpeed this frame: the
            // forward axis rotated on the ground plane as a unit complex number, no angles.
            const glm::vec3 forward3 = transform.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
            glm::vec2 forward(forward3.x, forward3.z);
            const float forwardLength = glm::length(forward);
            forward = forwardLength > 1e-4f ? forward / forwardLength : glm::vec2(0.0f, 1.0f);
            const glm::vec2 wanted = glm::vec2(vx, vz) / std::sqrt(speed2);
            const float cosine = glm::dot(forward, wanted);
            const float sine = forward.x * wanted.y - forward.y * wanted.x;  // wanted's angle past forward's
            // Within two degrees: leave it.
            if (!(cosine > 0.9995f && std::abs(forward3.y) < 1e-4f)) {
                if (s.angularSpeed != cachedSpeed) {
                    cachedSpeed = s.angularSpeed;
                    const float maxTurn = std::min(glm::radians(s.angularSpeed) * dt, 3.14159265f);
                    turnCos = std::cos(maxTurn);
                    turnSin = std::sin(maxTurn);
                }
                glm::vec2 facing = wanted;
                if (cosine < turnCos) {
                    const float side = sine >= 0.0f ? turnSin : -turnSin;
                    facing = glm::vec2(forward.x * turnCos - forward.y * side, forward.x * side + forward.y * turnCos);
                }
                // The yaw whose forward (sin yaw, cos yaw) is `facing`, by half angles.
                const float halfCos = std::sqrt(std::max(0.0f, (1.0f + facing.y) * 0.5f));
                const float halfSin = std::copysign(std::sqrt(std::max(0.0f, (1.0f - facing.y) * 0.5f)), facing.x);
                facingRotation = glm::quat(halfCos, 0.0f, halfSin, 0.0f);
                turn = true;
            }
        }
        if (move && turn) {
            transform.SetPositionAndRotation(record.position, facingRotation);
        } else if (move) {
            transform.SetPosition(record.position);
        } else if (turn) {
            transform.SetRotation(facingRotation);
        }
        if (move) record.written = record.position;
        record.seenStamp = transform.changeStamp();
    }
}

void NavigationSystem::Update() {
    const double start = ThreadCpuMilliseconds();
    stats_.fieldCellsLastFrame = 0;
    EnsureBuilt();
    SyncObstacles();
    for (auto& mesh : meshes_) {
        if (mesh) StepTiles(*mesh);
    }
    SyncAgents();
    for (std::size_t m = 0; m < meshes_.size(); ++m) {
        if (meshes_[m]) UpdateMembership(static_cast<int>(m));
    }
    for (auto& mesh : meshes_) {
        if (mesh) StepField(*mesh);
    }
    const float dt = Time::DeltaTime();
    if (dt > 0.0f) {
        for (std::size_t m = 0; m < meshes_.size(); ++m) {
            if (!meshes_[m]) continue;
            StepDetour(static_cast<int>(m), dt);
            StepHorde(static_cast<int>(m), dt);
        }
        WriteTransforms(dt);
    }
    stats_.meshes = 0;
    for (const auto& mesh : meshes_) stats_.meshes += mesh ? 1 : 0;
    stats_.agents = static_cast<int>(agents_.size());
    stats_.detourAgents = 0;
    stats_.hordeAgents = 0;
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        if (agents_[i].mover == AgentMover::Detour) ++stats_.detourAgents;
        if (agents_[i].mover == AgentMover::Horde) ++stats_.hordeAgents;
    }
    stats_.updateMilliseconds = ThreadCpuMilliseconds() - start;
}

void NavigationSystem::Clear() {
    meshes_.clear();
    dirtyScenes_.clear();
    agents_.Clear();
    obstacles_.clear();
    hordeEnabled_ = true;
    stats_ = NavigationStats{};
}

}  // namespace platform
