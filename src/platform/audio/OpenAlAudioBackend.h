#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace platform {

// Sound through OpenAL: one AL source per voice, made on first use, and one buffer per clip.
class OpenAlAudioBackend {
public:
    // The backend on the default device; nullptr with the reason in `error` when none opens
    // (the caller keeps the null backend then).
    static std::unique_ptr<AudioBackend> TryOpen(std::string& error);
};

}  // namespace platform
