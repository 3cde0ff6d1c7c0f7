#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"

namespace platform {

class AudioClip;
class NullAudioBackend;

// The engine's sound output: one backend for the run and the listener gain over everything.
//
// Per run: a new Engine starts with the null backend (nothing is heard, every play is recorded)
// at gain 1; the window installs OpenAL when a device opens (OpenAlAudioBackend::TryOpen).
// Clips are decoded from their WAV files on first play and kept for the run; a clip that cannot
// be read logs one warning and plays as silence of no length.
class Audio {
public:
    // nullptr goes back to a fresh null backend.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& Backend();
    // The null backend in use, or nullptr when another one is.
    static NullAudioBackend* Null();

    // 0 to 1 (outside reads as the nearest end, NaN as 0).
    static void SetListenerGain(float gain);
    static float ListenerGain();

    // Seconds the clip lasts at pitch 1 (0 when it cannot be read).
    static double ClipSeconds(const AudioClip& clip);
};

}  // namespace platform
