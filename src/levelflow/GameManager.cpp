#include "levelflow/GameManager.h"

namespace Orbek::Managers {

void GameManager::Initialize() { initialized_ = true; }

}  // namespace Orbek::Managers

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(Orbek::Managers::GameManager, "GameManager", platform::TypeKind::Component)
    .Method("Initialize", &Orbek::Managers::GameManager::Initialize);
