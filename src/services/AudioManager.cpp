/*
 * Registers an audio component with the reflection system; its Initialize has an empty body.
 */
#include "services/AudioManager.h"

#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers {

void AudioManager::Initialize() {}

STRONDEL_REGISTER(AudioManager, "AudioManager", platform::TypeKind::Component)
    .Method("Initialize", &AudioManager::Initialize);

}  // namespace Orbek::Managers
