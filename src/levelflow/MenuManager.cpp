#include "levelflow/MenuManager.h"

#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers {

void MenuManager::Initialize() {
    if (initialized_) return;
    initialized_ = true;
}

STRONDEL_REGISTER(MenuManager, "MenuManager", platform::TypeKind::Component)
    .Field("gamePanel", &MenuManager::gamePanel)
    .Method("Initialize", &MenuManager::Initialize);

}  // namespace Orbek::Managers
