/*
 * Registers ScriptableAudio as a data asset, with its audioData table exposed to reflection by
 * name.
 */
#include "services/ScriptableAudio.h"

#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers::Audio {

STRONDEL_REGISTER(ScriptableAudio, "ScriptableAudio", platform::TypeKind::DataAsset)
    .Field("audioData", &ScriptableAudio::audioData);

}  // namespace Orbek::Managers::Audio
