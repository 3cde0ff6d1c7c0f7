#include "services/SettingsManager.h"

namespace Orbek::Managers {

void SettingsManager::Initialize() {}

}  // namespace Orbek::Managers
