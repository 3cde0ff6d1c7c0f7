#include "services/SDKManager.h"

namespace Orbek::Managers {

void SDKManager::Initialize() {
    if (initialized_) return;
    initialized_ = true;
}

}  // namespace Orbek::Managers

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(Orbek::Managers::SDKManager, "SDKManager", platform::TypeKind::Component)
    .Method("Initialize", &Orbek::Managers::SDKManager::Initialize);
