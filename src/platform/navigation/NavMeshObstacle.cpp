/*
 * Forwards the obstacle's enabling, disabling and destruction to the shared NavigationSystem, and
 * registers its box fields by name.
 */
#include "platform/navigation/NavMeshObstacle.h"

#include "platform/navigation/internal/NavigationSystem.h"
#include "platform/reflection/TypeBuilder.h"

namespace platform {

// Only the id is passed on, as the object itself is being destroyed.
NavMeshObstacle::~NavMeshObstacle() { NavigationSystem::Get().ObstacleGone(Id()); }

void NavMeshObstacle::OnEnable() { NavigationSystem::Get().ObstacleChanged(*this, true); }

void NavMeshObstacle::OnDisable() { NavigationSystem::Get().ObstacleChanged(*this, false); }

STRONDEL_REGISTER(NavMeshObstacle, "NavMeshObstacle", TypeKind::Component)
    .Field("center", &NavMeshObstacle::center)
    .Field("size", &NavMeshObstacle::size);

}  // namespace platform
