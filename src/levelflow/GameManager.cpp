#include "levelflow/GameManager.h"

namespace Orbek::Managers {

void GameManager::Initialize() { initialized_ = true; }

}  // namespace Orbek::Managers
