#include "services/AudioManager.h"

namespace Orbek::Managers {

void AudioManager::Initialize() {}

}  // namespace Orbek::Managers
