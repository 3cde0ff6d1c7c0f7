#include "framework/MainManager.h"

namespace Orbek::Managers {

void MainManager::Initialize() {
    // The bus comes first: every later manager registers its listeners during its own start-up.
    eventManager = std::make_unique<Events::EventManager>();
    eventManager->Initialize();
}

}  // namespace Orbek::Managers
