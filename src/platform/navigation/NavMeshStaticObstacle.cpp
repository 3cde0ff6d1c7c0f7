/*
 * Tells the shared NavigationSystem when a static obstacle goes on or off, through the same
 * SourceChanged call that surfaces use, and registers its box fields by name.
 */
#include "platform/navigation/NavMeshStaticObstacle.h"

#include "platform/navigation/internal/NavigationSystem.h"
#include "platform/reflection/TypeBuilder.h"

namespace platform {

void NavMeshStaticObstacle::OnEnable() { NavigationSystem::Get().SourceChanged(*this, true); }

void NavMeshStaticObstacle::OnDisable() { NavigationSystem::Get().SourceChanged(*this, false); }

STRONDEL_REGISTER(NavMeshStaticObstacle, "NavMeshStaticObstacle", TypeKind::Component)
    .Field("center", &NavMeshStaticObstacle::center)
    .Field("size", &NavMeshStaticObstacle::size);

}  // namespace platform
