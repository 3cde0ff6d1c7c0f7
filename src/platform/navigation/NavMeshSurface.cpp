/*
 * Tells the shared NavigationSystem when a walkable surface goes on or off, and registers its box
 * and build settings by name.
 */
#include "platform/navigation/NavMeshSurface.h"

#include "platform/navigation/internal/NavigationSystem.h"
#include "platform/reflection/TypeBuilder.h"

namespace platform {

void NavMeshSurface::OnEnable() { NavigationSystem::Get().SourceChanged(*this, true); }

void NavMeshSurface::OnDisable() { NavigationSystem::Get().SourceChanged(*this, false); }

// The strings stand apart from the C++ member names, so renaming a member does not change its
// registered name.
STRONDEL_REGISTER(NavMeshSurface, "NavMeshSurface", TypeKind::Component)
    .Field("center", &NavMeshSurface::center)
    .Field("size", &NavMeshSurface::size)
    .Field("agentRadius", &NavMeshSurface::agentRadius)
    .Field("agentHeight", &NavMeshSurface::agentHeight)
    .Field("maxSlope", &NavMeshSurface::maxSlope)
    .Field("stepHeight", &NavMeshSurface::stepHeight)
    .Field("cellSize", &NavMeshSurface::cellSize);

}  // namespace platform
