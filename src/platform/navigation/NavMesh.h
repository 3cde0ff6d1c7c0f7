#pragma once

#include <glm/vec3.hpp>

#include "platform/navigation/NavMeshHit.h"
#include "platform/navigation/NavigationStats.h"

namespace platform {

// Queries over the navigation meshes of the loaded scenes.
//
// Each loaded scene that holds walkable surfaces (NavMeshSurface) has one mesh, built from its
// surfaces and static obstacles the first time anything asks for it after the scene loaded (a
// query, an agent being enabled, or the next frame). A scene that is being unloaded leaves the
// queries at once. Every mesh has one walkable area; an area mask of AllAreas, or any mask with
// bit 0 set, matches it.
class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // The mesh point nearest to `source` (3D distance) if it lies within `maxDistance`; false
    // otherwise, with `hit` cleared. The distance is checked here: Detour's nearest-polygon query
    // alone can answer with a point outside its search box.
    static bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);

    // Walks a ray along the mesh surface from `source` towards `target`. True when an edge of
    // the mesh stops it (hit.position is where), false when it gets through (hit.position is the
    // target's mesh point). A source off every mesh counts as stopped at the source.
    static bool Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit, int areaMask = AllAreas);

    // True when some loaded scene has a mesh (building it if it is due).
    static bool HasMesh();

    // Agents whose destination is a target they share with many others move on a flow field
    // towards it; with this off every agent with a destination moves on DetourCrowd. For
    // comparisons and debugging: game code leaves it on. Takes effect at the next update.
    static void SetHordeEnabled(bool enabled);
    static bool HordeEnabled();

    static NavigationStats Stats();
};

}  // namespace platform
