/*
 * Keeps the holes that moving obstacles cut in the meshes in step with their components.
 * ObstacleChanged and ObstacleGone just note what is wanted; SyncObstacles compares that with what
 * is applied and queues removals and additions with the tile cache. MarkTilesChanged gathers the
 * touched area, and StepTiles refreshes the flow field's mask there once the tiles are done.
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

// ---- obstacles ----

void NavigationSystem::ObstacleChanged(const NavMeshObstacle& obstacle, bool on) {
    // There is one record per component. Reusing it keeps the details of a cut already made, so
    // turning an obstacle off and on again between two syncs costs no tile work.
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
        // Stops SyncObstacles from resolving the id and lets it erase the record once the cut is
        // out.
        record.gone = true;
        return;
    }
}

void NavigationSystem::MarkTilesChanged(MeshSlot& mesh, const glm::vec3& center, const glm::vec3& half) {
    // Half the diagonal covers the box at any yaw: half sizes 3 and 4 give a reach of 5, so a
    // square 10 wide.
    const float reach = std::sqrt(half.x * half.x + half.z * half.z);
    glm::vec2 min(center.x - reach, center.z - reach);
    glm::vec2 max(center.x + reach, center.z + reach);
    mesh.tiles->TileAligned(min, max);
    if (mesh.tilesBusy) {
        // StepTiles refreshes a single rectangle when the work ends, so changes that arrive while
        // tiles are busy must widen it, not replace it.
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
        // A component that no longer resolves is handled like one reported through ObstacleGone.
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
                // The next record moves into position i, so i must not advance here.
                obstacles_.erase(obstacles_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
            continue;
        }
        // Advanced early, so that a continue below goes on to the next record and leaves this one
        // to be tried again in a later pass.
        ++i;
        const Transform& transform = obstacle->transform();
        const glm::vec3 center = transform.TransformPoint(obstacle->center);
        const glm::vec3 axisX = transform.rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
        // A turn by yaw about the y axis takes (1, 0, 0) to (cos yaw, 0, -sin yaw), hence the
        // minus: an axis of (0, 0, -1) gives 90 degrees. The cut follows this angle alone, not a
        // tilt.
        const float yaw = std::atan2(-axisX.z, axisX.x);
        const glm::vec3 half = glm::abs(obstacle->size * transform.lossyScale()) * 0.5f;
        if (!Finite(center) || !Finite(half) || !std::isfinite(yaw)) continue;
        int meshIndex = -1;
        for (std::size_t m = 0; m < meshes_.size(); ++m) {
            const MeshSlot* mesh = meshes_[m].get();
            if (!mesh) continue;
            const glm::vec3 lo = mesh->tiles->boundsMin(), hi = mesh->tiles->boundsMax();
            // Height is not compared, and where the bounds of two meshes overlap the lower index
            // wins.
            if (center.x >= lo.x && center.x <= hi.x && center.z >= lo.z && center.z <= hi.z) {
                meshIndex = static_cast<int>(m);
                break;
            }
        }
        if (record.applied) {
            // Compared with the values at the time of the cut, not those of the last frame, so
            // slow drift adds up until it passes the tolerance, while jitter rebuilds nothing.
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
        // Said once per mesh slot; a rebuilt mesh has a new slot and can warn again.
        if (change == NavMeshTiles::ObstacleChange::Full && !mesh->obstaclesFullSaid) {
            mesh->obstaclesFullSaid = true;
            Log::Warning("Navigation: the obstacle table of scene '" + mesh->sceneName + "' is full (" +
                         std::to_string(NavMeshTiles::kMaxObstacles) +
                         " obstacles); the others cut the mesh once some of these go");
        }
        // The record stays wanted but not applied, so the next pass tries again.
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
    // The mask is read from the tiles, so it waits until UpdateTiles reports that they are
    // finished.
    if (!mesh.tiles->UpdateTiles()) return;
    mesh.tilesBusy = false;
    mesh.field.RefreshMask(*mesh.tiles, mesh.changedMin, mesh.changedMax);
    mesh.maskChanged = true;
}

}  // namespace platform
