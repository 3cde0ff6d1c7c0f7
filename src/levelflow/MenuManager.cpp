#include "levelflow/MenuManager.h"

namespace Orbek::Managers {

void MenuManager::Initialize() {
    if (initialized_) return;
    initialized_ = true;
}

}  // namespace Orbek::Managers
