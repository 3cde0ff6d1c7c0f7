#pragma once

#include "platform/audio/internal/WavData.h"

namespace platform {

class AudioClip;

// Decoded clips by content path, for the run. A clip that cannot be read is remembered as such
// (one warning per clip), so a broken file costs one attempt.
class AudioClipCache {
public:
    // nullptr when the clip cannot be read.
    static const WavData* Get(const AudioClip& clip);
    static void Clear();
};

}  // namespace platform
