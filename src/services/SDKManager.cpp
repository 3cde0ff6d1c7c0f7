#include "services/SDKManager.h"

namespace Orbek::Managers {

void SDKManager::Initialize() {
    if (initialized_) return;
    initialized_ = true;
}

}  // namespace Orbek::Managers
