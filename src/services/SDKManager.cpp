#include "services/SDKManager.h"

#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers {

void SDKManager::Initialize() {
    if (initialized_) return;
    initialized_ = true;
}

STRONDEL_REGISTER(SDKManager, "SDKManager", platform::TypeKind::Component)
    .Method("Initialize", &SDKManager::Initialize);

}  // namespace Orbek::Managers
