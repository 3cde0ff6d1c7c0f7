#include "services/SettingsManager.h"

#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers {

void SettingsManager::Initialize() {}

STRONDEL_REGISTER(SettingsManager, "SettingsManager", platform::TypeKind::DataAsset);

}  // namespace Orbek::Managers
