#include "services/SettingsManager.h"

namespace Orbek::Managers {

void SettingsManager::Initialize() {}

}  // namespace Orbek::Managers

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(Orbek::Managers::SettingsManager, "SettingsManager", platform::TypeKind::DataAsset);
