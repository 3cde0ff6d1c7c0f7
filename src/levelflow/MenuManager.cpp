#include "levelflow/MenuManager.h"

namespace Orbek::Managers {

void MenuManager::Initialize() {
    if (initialized_) return;
    initialized_ = true;
}

}  // namespace Orbek::Managers

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(Orbek::Managers::MenuManager, "MenuManager", platform::TypeKind::Component)
    .Method("Initialize", &Orbek::Managers::MenuManager::Initialize);
