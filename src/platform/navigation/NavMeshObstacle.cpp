#include "platform/navigation/NavMeshObstacle.h"

#include "platform/loop/Engine.h"
#include "platform/navigation/internal/NavigationSystem.h"
#include "platform/reflection/TypeBuilder.h"

namespace platform {

// An obstacle that outlives its engine (one in a content template) has no system to leave.
NavMeshObstacle::~NavMeshObstacle() {
    if (Engine::Current()) NavigationSystem::Get().ObstacleGone(Id());
}

void NavMeshObstacle::OnEnable() { NavigationSystem::Get().ObstacleChanged(*this, true); }

void NavMeshObstacle::OnDisable() { NavigationSystem::Get().ObstacleChanged(*this, false); }

STRONDEL_REGISTER(NavMeshObstacle, "NavMeshObstacle", TypeKind::Component)
    .Field("center", &NavMeshObstacle::center)
    .Field("size", &NavMeshObstacle::size);

}  // namespace platform
