#include "services/AudioManager.h"

namespace Orbek::Managers {

void AudioManager::Initialize() {}

}  // namespace Orbek::Managers

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(Orbek::Managers::AudioManager, "AudioManager", platform::TypeKind::Component)
    .Method("Initialize", &Orbek::Managers::AudioManager::Initialize);
