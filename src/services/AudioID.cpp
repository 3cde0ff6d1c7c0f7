/*
 * Registers the AudioID values by name for the reflection system.
 */
#include "services/AudioID.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER_ENUM(AudioID, "AudioID")
    .Value("Collect", AudioID::Collect)
    .Value("Put", AudioID::Put)
    .Value("Throw", AudioID::Throw);
