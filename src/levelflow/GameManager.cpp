#include "levelflow/GameManager.h"

#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers {

void GameManager::Initialize() { initialized_ = true; }

STRONDEL_REGISTER(GameManager, "GameManager", platform::TypeKind::Component)
    .Method("Initialize", &GameManager::Initialize);

}  // namespace Orbek::Managers
