/*
 * Keeps one backend and the listener gain in a function-local static that the calls here read or
 * change. The gain is stored beside the backend, so it outlives a swap. Clip lengths come from the
 * decoded clip cache, which the run reset empties along with this state.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/internal/AudioClipCache.h"
#include "platform/base/Log.h"
#include "platform/content/AudioClip.h"
#include "platform/loop/Engine.h"

namespace platform {
namespace {

struct AudioState {
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    float gain = 1.0f;
};

AudioState& State() {
    static AudioState state;
    return state;
}

const bool kRunReset = Engine::AddRunReset([] {
    State() = AudioState{};
    AudioClipCache::Clear();
});

}  // namespace

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    AudioState& state = State();
    state.backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // The stored gain is pushed to the incoming backend, which knows nothing of earlier calls;
    // without this, a gain of 0.5 would be lost on a swap.
    state.backend->SetListenerGain(state.gain);
}

AudioBackend& Audio::Backend() { return *State().backend; }

NullAudioBackend* Audio::Null() { return dynamic_cast<NullAudioBackend*>(State().backend.get()); }

void Audio::SetListenerGain(float gain) {
    AudioState& state = State();
    state.gain = std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
    state.backend->SetListenerGain(state.gain);
}

float Audio::ListenerGain() { return State().gain; }

double Audio::ClipSeconds(const AudioClip& clip) {
    const WavData* data = AudioClipCache::Get(clip);
    return data ? data->seconds() : 0.0;
}

}  // namespace platform
