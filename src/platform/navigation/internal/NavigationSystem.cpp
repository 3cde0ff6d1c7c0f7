/*
 * Builds one navigation mesh per scene from its surfaces and static obstacles, and answers
 * nearest-point and ray queries on them. SourceChanged marks a scene as due, and EnsureBuilt,
 * which the public queries call first, drops the meshes of scenes that left and passes the due
 * ones to BuildMesh. Agents and obstacles refer to a mesh by its index in meshes_, so DropMesh
 * empties a slot without shifting the others and detaches what was on it. Nearest searches one
 * mesh, and NearestOnAny compares the results across them.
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

NavigationSystem& NavigationSystem::Get() { return Engine::Require().systems().navigation; }

AgentId NavigationSystem::IdOf(const NavMeshAgent& agent) { return {agent.agentSlot_, agent.agentGeneration_}; }

// ---- meshes ----

NavigationSystem::MeshSlot* NavigationSystem::MeshAt(int index) const {
    // Gives null for -1 and for a slot emptied by DropMesh, so callers can pass on the result of
    // MeshIndexOf unchecked but must test the pointer.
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
    // A scene is listed once however many of its sources change, so they share one build.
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
    // Taking the list first leaves dirtyScenes_ empty during the builds, so the loop runs over a
    // list that nothing else changes.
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
        // Skips the whole subtree, as the children are pushed further down.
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
                // The first surface met sets the build settings. The stack is popped from its end,
                // so the walk starts with the last root of the scene, not the first.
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
    // Obstacles alone make no mesh. When the last surface is turned off, this is where the old
    // mesh goes.
    if (!geometry.HasWalkable()) {
        if (existing >= 0) DropMesh(existing);
        return;
    }
    auto tiles = std::make_unique<NavMeshTiles>();
    std::string error;
    const auto started = std::chrono::steady_clock::now();
    const bool built = tiles->Build(geometry, settings, error);
    // Times the tile build alone, not the walk over the scene. Failed builds are timed and counted
    // too.
    stats_.lastMeshBuildMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    ++stats_.meshBuilds;
    if (!built) {
        Log::Error("Navigation mesh of scene '" + scene->name() + "' couldn't be built: " + error);
        if (existing >= 0) DropMesh(existing);
        return;
    }
    // The old mesh goes before the new one takes a slot, which can then be the same index.
    // Dropping it detaches its agents, so the loop at the end places them again but their
    // destinations are lost; its obstacles become unapplied, so SyncObstacles cuts them into the
    // new mesh.
    if (existing >= 0) DropMesh(existing);
    auto slot = std::make_unique<MeshSlot>();
    slot->sceneHandle = sceneHandle;
    slot->sceneName = scene->name();
    slot->builtFrom = std::move(sources);
    // The crowd is built on the NavMeshTiles object itself. Moving the unique_ptr into the slot
    // below doesn't move that object, and MeshSlot declares tiles before crowd, so the crowd is
    // destroyed first.
    slot->crowd = std::make_unique<DetourCrowdDriver>(*tiles);
    slot->field.Init(*tiles);
    slot->tiles = std::move(tiles);
    int index = -1;
    // Empty slots are reused, which keeps meshes_ from growing with each rebuild.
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
    // Agents are detached while the slot still exists, because Unbind reaches the crowd through
    // MeshAt. The obstacles' own removal from the tile cache is skipped, as the cache goes with
    // the mesh; wanted is left alone, so they can be applied to another mesh.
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
    // Can run a full build, so this is not a cheap test when a scene is due.
    EnsureBuilt();
    return std::any_of(meshes_.begin(), meshes_.end(), [](const auto& m) { return m != nullptr; });
}

bool NavigationSystem::Nearest(int index, const glm::vec3& point, float reach, glm::vec3& nearest, PolyRef& ref) const {
    const MeshSlot* mesh = MeshAt(index);
    // Written as a negated comparison so that a NaN reach is refused as well.
    if (!mesh || !(reach >= 0.0f)) return false;
    // Growing boxes: a point found within the box's half size is the nearest of all (any nearer
    // one would lie in the box too), and small boxes hold few polygons.
    for (float half = std::min(reach, 2.0f);; half = std::min(half * 4.0f, reach)) {
        glm::vec3 found;
        PolyRef foundRef = 0;
        // A point near a box corner can be farther away than half, with a nearer one just outside
        // the box. With half 2, a point found 3 away is rejected and the search repeats with 8, or
        // with reach if that is less. In the last round the same test keeps the result within
        // reach.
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
        // On a tie the lower index stays. When no mesh is in reach, nearest and ref are left
        // untouched.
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
    // The cap bounds the growing boxes in Nearest: from 2, four times larger each round, they
    // reach 1.0e6 in at most 11 rounds, even for an infinite maxDistance.
    if (NearestOnAny(source, std::min(maxDistance, 1.0e6f), nearest, ref) < 0) return false;
    hit.position = nearest;
    hit.distance = glm::length(nearest - source);
    hit.hit = true;
    return true;
}

bool NavigationSystem::Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit) {
    // True means blocked. The hit is preset to blocked at the source, which is the answer for
    // input that isn't finite and for a source with no mesh in reach.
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
    // The ray runs from the snapped start, while the distance below is measured from the source as
    // given, so it includes the gap between the two.
    hit.hit = MeshAt(mesh)->tiles->Raycast(ref, start, target, stop);
    hit.position = stop;
    hit.distance = glm::length(stop - source);
    return hit.hit;
}

}  // namespace platform
