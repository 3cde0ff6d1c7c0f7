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
#include "platform/objects/ObjectRegistry.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/Scene.h"
#include "platform/scenes/SceneManager.h"

namespace platform {
namespace {

constexpr float kMovedTolerance = 1e-3f;
constexpr float kArriveEpsilon = 0.05f;
constexpr float kDirectRadius = 1.0f;
constexpr float kSeparationMargin = 0.05f;
constexpr float kSeparationWeight = 2.0f;

glm::vec2 XZ(const glm::vec3& v) { return {v.x, v.z}; }

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float Sane(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }

AgentSettings ReadSettings(const NavMeshAgent& agent) {
    AgentSettings s;
    s.speed = Sane(agent.speed, 0.0f, 1000.0f, 0.0f);
    s.acceleration = Sane(agent.acceleration, 0.0f, 1.0e6f, 0.0f);
    s.angularSpeed = Sane(agent.angularSpeed, 0.0f, 1.0e6f, 0.0f);
    s.radius = Sane(agent.radius, 0.01f, 10.0f, 0.5f);
    s.height = Sane(agent.height, 0.01f, 100.0f, 2.0f);
    s.stoppingDistance = Sane(agent.stoppingDistance, 0.0f, 1.0e6f, 0.0f);
    s.priority = std::clamp(agent.avoidancePriority, 0, 199);
    s.autoBraking = agent.autoBraking;
    s.updateRotation = agent.updateRotation;
    return s;
}

DetourCrowdDriver::Params CrowdParams(const AgentSettings& s) { return {s.radius, s.height, s.speed, s.acceleration}; }

// A unit vector for two agents standing on the same spot, the same every frame for the pair.
glm::vec2 PairDirection(std::uint32_t a, std::uint32_t b) {
    const float angle = static_cast<float>((a * 2654435761u) ^ (b * 40503u)) * (6.2831853f / 4294967296.0f);
    return {std::cos(angle), std::sin(angle)};
}

}  // namespace

NavigationSystem& NavigationSystem::Get() { return Engine::Require().systems().navigation; }

AgentId NavigationSystem::IdOf(const NavMeshAgent& agent) { return {agent.agentSlot_, agent.agentGeneration_}; }

// ---- meshes ----

NavigationSystem::MeshSlot* NavigationSystem::MeshAt(int index) const {
    if (index < 0 || index >= static_cast<int>(meshes_.size())) return nullptr;
    return meshes_[static_cast<std::size_t>(index)].get();
}

int NavigationSystem::MeshIndexOf(int sceneHandle) const {
    for (std::size_t i = 0; i < meshes_.size(); ++i) {
        if (meshes_[i] && meshes_[i]->sceneHandle == sceneHandle) return static_cast<int>(i);
    }
    return -1;
}

Scene* NavigationSystem::SceneOf(int sceneHandle) const {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    for (const auto& scene : engine->scenes().allScenes()) {
        if (scene->handle() == sceneHandle) return scene.get();
    }
    return nullptr;
}

void NavigationSystem::SourceChanged(const Behaviour& source, bool enabled) {
    const SceneObject* object = source.Owner();
    const Scene* scene = object ? object->scene() : nullptr;
    if (!scene) return;
    const int handle = scene->handle();
    if (const MeshSlot* mesh = MeshAt(MeshIndexOf(handle))) {
        const bool included =
            std::find(mesh->builtFrom.begin(), mesh->builtFrom.end(), source.Id()) != mesh->builtFrom.end();
        // A source the mesh was built from that turns on (its scene's own load enabling it after an
        // early build), or one it was not built from that turns off, changes nothing.
        if (included == enabled) return;
    }
    if (std::find(dirtyScenes_.begin(), dirtyScenes_.end(), handle) == dirtyScenes_.end()) {
        dirtyScenes_.push_back(handle);
    }
}

void NavigationSystem::EnsureBuilt() {
    // Scenes that left (or started unloading) take their meshes with them at once.
    for (std::size_t i = 0; i < meshes_.size(); ++i) {
        if (!meshes_[i]) continue;
        const Scene* scene = SceneOf(meshes_[i]->sceneHandle);
        if (!scene || !scene->isLoaded()) DropMesh(static_cast<int>(i));
    }
    if (dirtyScenes_.empty()) return;
    std::vector<int> due;
    due.swap(dirtyScenes_);
    for (int handle : due) BuildMesh(handle);
}

void NavigationSystem::BuildMesh(int sceneHandle) {
    Scene* scene = SceneOf(sceneHandle);
    const int existing = MeshIndexOf(sceneHandle);
    if (!scene || !scene->isLoaded()) {
        if (existing >= 0) DropMesh(existing);
        return;
    }
    NavGeometry geometry;
    NavBuildSettings settings;
    bool haveSettings = false;
    bool mixedSettings = false;
    std::vector<ObjectId> sources;
    std::vector<SceneObject*> stack;
    for (const auto& root : scene->roots()) stack.push_back(root.get());
    // Surfaces first (their settings decide how obstacles are widened), then the obstacles.
    std::vector<const NavMeshStaticObstacle*> obstacles;
    while (!stack.empty()) {
        SceneObject* object = stack.back();
        stack.pop_back();
        if (!object->activeInHierarchy() || object->IsBeingDestroyed()) continue;
        for (const auto& component : object->components()) {
            if (component->IsBeingDestroyed()) continue;
            if (const auto* surface = dynamic_cast<const NavMeshSurface*>(component.get())) {
                if (!surface->enabled()) continue;
                NavBuildSettings own;
                own.agentRadius = surface->agentRadius;
                own.agentHeight = surface->agentHeight;
                own.maxSlope = surface->maxSlope;
                own.stepHeight = surface->stepHeight;
                own.cellSize = surface->cellSize;
                if (!haveSettings) {
                    settings = own;
                    haveSettings = true;
                } else if (own.agentRadius != settings.agentRadius || own.agentHeight != settings.agentHeight ||
                           own.cellSize != settings.cellSize) {
                    mixedSettings = true;
                }
                geometry.AddSurfaceBox(object->transform().LocalToWorld(), surface->center, surface->size,
                                       settings.maxSlope);
                sources.push_back(surface->Id());
            } else if (const auto* obstacle = dynamic_cast<const NavMeshStaticObstacle*>(component.get())) {
                if (!obstacle->enabled()) continue;
                obstacles.push_back(obstacle);
                sources.push_back(obstacle->Id());
            }
        }
        for (const auto& child : object->children()) stack.push_back(child.get());
    }
    for (const NavMeshStaticObstacle* obstacle : obstacles) {
        geometry.AddObstacleBox(obstacle->transform().LocalToWorld(), obstacle->center, obstacle->size);
    }
    if (mixedSettings) {
        Log::Warning("Navigation mesh of scene '" + scene->name() +
                     "': its surfaces disagree on agent size or cell size; the first surface's are used");
    }
    if (!geometry.HasWalkable()) {
        if (existing >= 0) DropMesh(existing);
        return;
    }
    auto tiles = std::make_unique<NavMeshTiles>();
    std::string error;
    const auto started = std::chrono::steady_clock::now();
    const bool built = tiles->Build(geometry, settings, error);
    stats_.lastMeshBuildMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    ++stats_.meshBuilds;
    if (!built) {
        Log::Error("Navigation mesh of scene '" + scene->name() + "' couldn't be built: " + error);
        if (existing >= 0) DropMesh(existing);
        return;
    }
    if (existing >= 0) DropMesh(existing);
    auto slot = std::make_unique<MeshSlot>();
    slot->sceneHandle = sceneHandle;
    slot->sceneName = scene->name();
    slot->builtFrom = std::move(sources);
    slot->crowd = std::make_unique<DetourCrowdDriver>(*tiles);
    slot->field.Init(*tiles);
    slot->tiles = std::move(tiles);
    int index = -1;
    for (std::size_t i = 0; i < meshes_.size(); ++i) {
        if (!meshes_[i]) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0) {
        index = static_cast<int>(meshes_.size());
        meshes_.push_back(nullptr);
    }
    meshes_[static_cast<std::size_t>(index)] = std::move(slot);
    // Agents off every mesh (those of the mesh just replaced among them) try again where they stand.
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        AgentRecord& record = agents_[i];
        if (record.mesh >= 0) continue;
        const auto* agent = static_cast<NavMeshAgent*>(ObjectRegistry::Resolve(record.component));
        if (!agent) continue;
        Place(record, agent->transform().position());
    }
}

void NavigationSystem::DropMesh(int index) {
    MeshSlot* mesh = MeshAt(index);
    if (!mesh) return;
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        if (agents_[i].mesh == index) Unbind(agents_[i]);
    }
    for (auto& obstacle : obstacles_) {
        if (obstacle.mesh == index) {
            obstacle.applied = false;
            obstacle.mesh = -1;
        }
    }
    meshes_[static_cast<std::size_t>(index)].reset();
}

bool NavigationSystem::HasMesh() {
    EnsureBuilt();
    return std::any_of(meshes_.begin(), meshes_.end(), [](const auto& m) { return m != nullptr; });
}

bool NavigationSystem::Nearest(int index, const glm::vec3& point, float reach, glm::vec3& nearest, PolyRef& ref) const {
    const MeshSlot* mesh = MeshAt(index);
    if (!mesh || !(reach >= 0.0f)) return false;
    // Growing boxes: a point found within the box's half size is the nearest of all (any nearer
    // one would lie in the box too), and small boxes hold few polygons.
    for (float half = std::min(reach, 2.0f);; half = std::min(half * 4.0f, reach)) {
        glm::vec3 found;
        PolyRef foundRef = 0;
        if (mesh->tiles->Nearest(point, glm::vec3(half), found, foundRef) && glm::length(found - point) <= half) {
            nearest = found;
            ref = foundRef;
            return true;
        }
        if (half >= reach) return false;
    }
}

int NavigationSystem::NearestOnAny(const glm::vec3& point, float reach, glm::vec3& nearest, PolyRef& ref) const {
    int best = -1;
    float bestDistance = 0.0f;
    for (std::size_t i = 0; i < meshes_.size(); ++i) {
        glm::vec3 found;
        PolyRef foundRef = 0;
        if (!Nearest(static_cast<int>(i), point, reach, found, foundRef)) continue;
        const float d = glm::length(found - point);
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
            nearest = found;
            ref = foundRef;
        }
    }
    return best;
}

bool NavigationSystem::Sample(const glm::vec3& source, float maxDistance, NavMeshHit& hit) {
    hit = NavMeshHit{};
    if (!Finite(source) || !(maxDistance >= 0.0f)) return false;
    EnsureBuilt();
    glm::vec3 nearest;
    PolyRef ref = 0;
    if (NearestOnAny(source, std::min(maxDistance, 1.0e6f), nearest, ref) < 0) return false;
    hit.position = nearest;
    hit.distance = glm::length(nearest - source);
    hit.hit = true;
    return true;
}

bool NavigationSystem::Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit) {
    hit = NavMeshHit{};
    hit.position = source;
    hit.hit = true;
    if (!Finite(source) || !Finite(target)) return true;
    EnsureBuilt();
    glm::vec3 start;
    PolyRef ref = 0;
    const int mesh = NearestOnAny(source, NavMeshAgent::kPlacementReach, start, ref);
    if (mesh < 0) return true;
    glm::vec3 stop;
    hit.hit = MeshAt(mesh)->tiles->Raycast(ref, start, target, stop);
    hit.position = stop;
    hit.distance = glm::length(stop - source);
    return hit.hit;
}

// ---- agents ----

const AgentRecord* NavigationSystem::Find(const NavMeshAgent& agent) const { return agents_.Find(IdOf(agent)); }

void NavigationSystem::Enable(NavMeshAgent& agent) {
    if (agents_.Find(IdOf(agent))) return;
    const AgentId id = agents_.Add();
    agent.agentSlot_ = id.slot;
    agent.agentGeneration_ = id.generation;
    AgentRecord& record = *agents_.Find(id);
    record.component = agent.Id();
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
    if (AgentRecord* record = agents_.Find(id)) {
        Unbind(*record);
        agents_.Remove(id);
    }
    agent.agentSlot_ = UINT32_MAX;
    agent.agentGeneration_ = 0;
}

void NavigationSystem::Bind(AgentRecord& record, int mesh, const glm::vec3& position, PolyRef poly) {
    record.mesh = mesh;
    record.position = position;
    record.poly = poly;
    record.velocity = glm::vec3(0.0f);
    record.desiredVelocity = glm::vec3(0.0f);
    record.mover = AgentMover::None;
    record.crowdIndex = -1;
}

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
    record.written = agent->transform().position();
}

bool NavigationSystem::ApplyDestination(AgentRecord& record, const glm::vec3& target) {
    MeshSlot* mesh = MeshAt(record.mesh);
    if (!mesh || !Finite(target)) return false;
    glm::vec3 point;
    PolyRef ref = 0;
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
    const float reach = std::min(kShareRadius, 0.05f + kTargetSpeed * static_cast<float>(now - mesh->lastJoin));
    if (mesh->hasTarget && glm::length(XZ(point) - XZ(mesh->target)) <= reach) {
        mesh->target = point;
        mesh->lastJoin = now;
        record.sharesTarget = true;
    } else if (!mesh->hasTarget || now - mesh->lastJoin > kTargetHoldSeconds) {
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
    if (!mesh->tiles->IsValid(poly)) {
        glm::vec3 nearest;
        if (!Nearest(record->mesh, record->position, NavMeshAgent::kPlacementReach, nearest, poly)) return;
        record->position = nearest;
    }
    glm::vec3 result;
    if (!mesh->tiles->MoveAlong(poly, record->position, record->position + offset, result)) return;
    record->position = result;
    record->poly = poly;
    if (record->mover == AgentMover::Detour) mesh->crowd->MovePosition(record->crowdIndex, result);
    WriteTransform(*record);
}

bool NavigationSystem::Warp(const NavMeshAgent& agent, const glm::vec3& position) {
    AgentRecord* record = agents_.Find(IdOf(agent));
    if (!record) return false;
    EnsureBuilt();
    record = agents_.Find(IdOf(agent));
    if (!record) return false;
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
    for (const auto& obstacle : obstacles_) {
        if (obstacle.wanted != obstacle.applied) return true;
    }
    return std::any_of(meshes_.begin(), meshes_.end(), [](const auto& m) { return m && m->tilesBusy; });
}

// ---- obstacles ----

void NavigationSystem::ObstacleChanged(const NavMeshObstacle& obstacle, bool on) {
    for (auto& record : obstacles_) {
        if (record.component == obstacle.Id()) {
            record.wanted = on;
            return;
        }
    }
    ObstacleRecord record;
    record.component = obstacle.Id();
    record.wanted = on;
    obstacles_.push_back(record);
}

void NavigationSystem::ObstacleGone(ObjectId obstacle) {
    for (auto& record : obstacles_) {
        if (record.component != obstacle) continue;
        // Its cut comes out in SyncObstacles, as soon as the tile cache takes the removal.
        record.wanted = false;
        record.gone = true;
        return;
    }
}

void NavigationSystem::MarkTilesChanged(MeshSlot& mesh, const glm::vec3& center, const glm::vec3& half) {
    const float reach = std::sqrt(half.x * half.x + half.z * half.z);
    glm::vec2 min(center.x - reach, center.z - reach);
    glm::vec2 max(center.x + reach, center.z + reach);
    mesh.tiles->TileAligned(min, max);
    if (mesh.tilesBusy) {
        mesh.changedMin = glm::min(mesh.changedMin, min);
        mesh.changedMax = glm::max(mesh.changedMax, max);
    } else {
        mesh.changedMin = min;
        mesh.changedMax = max;
        mesh.tilesBusy = true;
    }
}

void NavigationSystem::SyncObstacles() {
    for (std::size_t i = 0; i < obstacles_.size();) {
        ObstacleRecord& record = obstacles_[i];
        const auto* obstacle =
            record.gone ? nullptr : static_cast<NavMeshObstacle*>(ObjectRegistry::Resolve(record.component));
        if (!obstacle) {
            record.wanted = false;
            record.gone = true;
        }
        if (!record.wanted) {
            if (record.applied) {
                if (MeshSlot* mesh = MeshAt(record.mesh)) {
                    if (!mesh->tiles->RemoveObstacle(record.ref)) {  // this pass is full: next frame
                        ++i;
                        continue;
                    }
                    MarkTilesChanged(*mesh, record.center, record.half);
                }
                record.applied = false;
                record.mesh = -1;
            }
            if (record.gone) {
                obstacles_.erase(obstacles_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
            continue;
        }
        ++i;
        const Transform& transform = obstacle->transform();
        const glm::vec3 center = transform.TransformPoint(obstacle->center);
        const glm::vec3 axisX = transform.rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
        const float yaw = std::atan2(-axisX.z, axisX.x);
        const glm::vec3 half = glm::abs(obstacle->size * transform.lossyScale()) * 0.5f;
        if (!Finite(center) || !Finite(half) || !std::isfinite(yaw)) continue;
        int meshIndex = -1;
        for (std::size_t m = 0; m < meshes_.size(); ++m) {
            const MeshSlot* mesh = meshes_[m].get();
            if (!mesh) continue;
            const glm::vec3 lo = mesh->tiles->boundsMin(), hi = mesh->tiles->boundsMax();
            if (center.x >= lo.x && center.x <= hi.x && center.z >= lo.z && center.z <= hi.z) {
                meshIndex = static_cast<int>(m);
                break;
            }
        }
        if (record.applied) {
            const bool moved = meshIndex != record.mesh || glm::length(center - record.center) > kMovedTolerance ||
                               glm::length(half - record.half) > kMovedTolerance || std::abs(yaw - record.yaw) > 1e-3f;
            if (!moved) continue;
            if (MeshSlot* mesh = MeshAt(record.mesh)) {
                if (!mesh->tiles->RemoveObstacle(record.ref)) continue;
                MarkTilesChanged(*mesh, record.center, record.half);
            }
            record.applied = false;
            record.mesh = -1;
        }
        MeshSlot* mesh = MeshAt(meshIndex);
        if (!mesh) continue;
        // Widened by the agent radius of the build, as the static obstacles are, and reaching down
        // to the ground it stands on.
        const NavBuildSettings& settings = mesh->tiles->settings();
        const glm::vec3 carved(half.x + settings.agentRadius, half.y + settings.stepHeight,
                               half.z + settings.agentRadius);
        std::uint32_t ref = 0;
        const NavMeshTiles::ObstacleChange change = mesh->tiles->AddObstacle(center, carved, yaw, ref);
        if (change == NavMeshTiles::ObstacleChange::Full && !mesh->obstaclesFullSaid) {
            mesh->obstaclesFullSaid = true;
            Log::Warning("Navigation: the obstacle table of scene '" + mesh->sceneName + "' is full (" +
                         std::to_string(NavMeshTiles::kMaxObstacles) +
                         " obstacles); the others cut the mesh once some of these go");
        }
        if (change != NavMeshTiles::ObstacleChange::Queued) continue;
        record.applied = true;
        record.mesh = meshIndex;
        record.ref = ref;
        record.center = center;
        record.half = half;
        record.yaw = yaw;
        MarkTilesChanged(*mesh, center, carved);
    }
}

void NavigationSystem::StepTiles(MeshSlot& mesh) {
    if (!mesh.tilesBusy) return;
    if (!mesh.tiles->UpdateTiles()) return;
    mesh.tilesBusy = false;
    mesh.field.RefreshMask(*mesh.tiles, mesh.changedMin, mesh.changedMax);
    mesh.maskChanged = true;
}

// ---- the update ----

void NavigationSystem::SyncAgents() {
    // Components first (the registry is one array), then their settings and transforms, fetched
    // a few agents ahead: the objects lie all over the heap.
    const std::size_t count = agents_.size();
    components_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        components_[i] = static_cast<NavMeshAgent*>(ObjectRegistry::Resolve(agents_[i].component));
    }
    transforms_.assign(count, nullptr);
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count && components_[i + kAhead]) {
            __builtin_prefetch(&components_[i + kAhead]->speed);
            __builtin_prefetch(components_[i + kAhead]->Owner());
        }
        AgentRecord& record = agents_[i];
        NavMeshAgent* agent = components_[i];
        if (!agent) continue;
        transforms_[i] = &agent->transform();
        const AgentSettings settings = ReadSettings(*agent);
        if (!(settings == record.settings)) {
            record.settings = settings;
            if (record.mover == AgentMover::Detour) {
                MeshAt(record.mesh)->crowd->SetParams(record.crowdIndex, CrowdParams(settings));
            }
        }
        // A transform moved by someone else takes the agent with it. Unchanged since the agent's own
        // write (the usual case), it is not read at all.
        const Transform& transform = agent->transform();
        if (transform.changeStamp() == record.seenStamp) continue;
        record.seenStamp = transform.changeStamp();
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
    const FlowField& field = mesh.field;
    // Every agent of the mesh is a neighbour; only the horde steers. Neighbours are read from a
    // compact copy, not from the records.
    points_.clear();
    neighbours_.clear();
    pointAgent_.clear();
    float maxRadius = 0.0f;
    glm::vec2 lo(0.0f), hi(0.0f);
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        const AgentRecord& record = agents_[i];
        if (record.mesh != meshIndex) continue;
        const glm::vec2 p = XZ(record.position);
        lo = points_.empty() ? p : glm::min(lo, p);
        hi = points_.empty() ? p : glm::max(hi, p);
        points_.push_back(p);
        neighbours_.push_back({record.settings.radius, static_cast<std::int16_t>(record.settings.priority),
                               record.mover == AgentMover::Horde});
        pointAgent_.push_back(static_cast<std::uint32_t>(i));
        maxRadius = std::max(maxRadius, record.settings.radius);
    }
    grid_.Build(points_.data(), points_.size(), 2.0f * maxRadius + kSeparationMargin, lo, hi);
    // Separation: each overlapping pair pushes its two agents apart, the one that gives way (the
    // less important: a higher priority number; and anyone beside an agent outside the horde,
    // which does not move aside) taking the push; equals share it.
    push_.assign(points_.size(), glm::vec2(0.0f));
    grid_.ForEachPair(2.0f * maxRadius + kSeparationMargin,
                      [&](std::uint32_t i, std::uint32_t j, const glm::vec2& d, float d2) {
                          const Neighbour& a = neighbours_[i];
                          const Neighbour& b = neighbours_[j];
                          if (!a.horde && !b.horde) return;
                          const float reach = a.radius + b.radius + kSeparationMargin;
                          if (d2 >= reach * reach) return;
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
                              apart = i < j ? PairDirection(i, j) : -PairDirection(j, i);
                          } else {
                              const float distance = std::sqrt(d2);
                              apart = d * ((reach - distance) / (reach * distance));
                          }
                          push_[i] += apart * shareA;
                          push_[j] -= apart * shareB;
                      });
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
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        AgentRecord& record = agents_[i];
        if (i + 8 < agents_.size() && transforms_[i + 8]) {
            __builtin_prefetch(transforms_[i + 8]);
            __builtin_prefetch(transforms_[i + 8]->Owner());
        }
        if (record.mover == AgentMover::None || !transforms_[i]) continue;
        Transform& transform = *transforms_[i];
        // Only a move is written: a standing agent leaves its transform, and its stamp, alone.
        if (record.position != record.written || transform.changeStamp() != record.seenStamp) {
            transform.SetPosition(record.position);
            record.written = record.position;
        }
        record.seenStamp = transform.changeStamp();
        const AgentSettings& s = record.settings;
        const float vx = record.velocity.x, vz = record.velocity.z;
        const float speed2 = vx * vx + vz * vz;
        if (!s.updateRotation || speed2 < 0.01f) continue;
        // Turn about the vertical axis towards the motion, at most angularSpeed this frame: the
        // forward axis rotated on the ground plane as a unit complex number, no angles.
        const glm::vec3 forward3 = transform.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        glm::vec2 forward(forward3.x, forward3.z);
        const float forwardLength = glm::length(forward);
        forward = forwardLength > 1e-4f ? forward / forwardLength : glm::vec2(0.0f, 1.0f);
        const glm::vec2 wanted = glm::vec2(vx, vz) / std::sqrt(speed2);
        const float cosine = glm::dot(forward, wanted);
        const float sine = forward.x * wanted.y - forward.y * wanted.x;  // wanted's angle past forward's
        if (cosine > 0.9995f && std::abs(forward3.y) < 1e-4f) continue;  // within two degrees: leave it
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
        transform.SetRotation(glm::quat(halfCos, 0.0f, halfSin, 0.0f));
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
