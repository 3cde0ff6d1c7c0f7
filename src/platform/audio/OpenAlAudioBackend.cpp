/*
 * Plays clips through OpenAL using two lazily filled maps: AL sources keyed by owner and voice,
 * and AL buffers keyed by clip path. Play finds or makes both, then restarts the source with the
 * new buffer, gain and pitch. TryOpen makes the context current before building the backend, which
 * then owns the device and context.
 */
#include "platform/audio/OpenAlAudioBackend.h"

#include <cstdint>
#include <unordered_map>

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/audio/internal/AudioClipCache.h"
#include "platform/content/AudioClip.h"

namespace platform {
namespace {

class OpenAlBackend final : public AudioBackend {
public:
    OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source. Both need the current context, so it is detached and destroyed only afterwards, and
    // the device closes last.
    ~OpenAlBackend() override {
        for (auto& [key, source] : sources_) alDeleteSources(1, &source);
        for (auto& [path, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    const char* name() const override { return "openal"; }

    void Play(const AudioVoicePlay& play) override {
        if (!play.clip) return;
        const ALuint buffer = BufferOf(*play.clip);
        if (buffer == 0) return;
        const ALuint source = SourceOf(play.source, play.voice);
        if (source == 0) return;
        // OpenAL rejects a buffer change on a playing source, so the voice is stopped first.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcef(source, AL_GAIN, play.gain);
        alSourcef(source, AL_PITCH, play.pitch);
        alSourcePlay(source);
    }

    void ReleaseSource(ObjectId owner) override {
        for (auto it = sources_.begin(); it != sources_.end();) {
            // Dropping the low 8 voice bits leaves the owner's key, so one pass finds all its
            // voices.
            if ((it->first >> 8) == Key(owner)) {
                alSourceStop(it->second);
                alDeleteSources(1, &it->second);
                it = sources_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void SetListenerGain(float gain) override { alListenerf(AL_GAIN, gain); }

private:
    static std::uint64_t Key(ObjectId id) {
        return (static_cast<std::uint64_t>(id.index) << 24) ^ static_cast<std::uint64_t>(id.generation);
    }

    ALuint SourceOf(ObjectId owner, int voice) {
        // Index 3, generation 5 and voice 2 give 0x3000005 from Key and 0x300000502 here.
        const std::uint64_t key = (Key(owner) << 8) | static_cast<std::uint64_t>(voice & 0xff);
        auto it = sources_.find(key);
        if (it != sources_.end()) return it->second;
        ALuint source = 0;
        alGenSources(1, &source);
        // A failure is not stored, so the next play on this voice tries again.
        if (alGetError() != AL_NO_ERROR) return 0;
        // Relative to the listener at the default zero position, a mono clip is neither panned nor
        // faded by distance.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        sources_.emplace(key, source);
        return source;
    }

    ALuint BufferOf(const AudioClip& clip) {
        auto it = buffers_.find(clip.path());
        if (it != buffers_.end()) return it->second;
        ALuint buffer = 0;
        if (const WavData* data = AudioClipCache::Get(clip); data && !data->samples.empty()) {
            alGenBuffers(1, &buffer);
            // OpenAL copies the samples, so the buffer does not depend on the cache entry
            // afterwards.
            alBufferData(buffer, data->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data->samples.data(),
                         static_cast<ALsizei>(data->samples.size() * sizeof(std::int16_t)), data->frequency);
            if (alGetError() != AL_NO_ERROR) {
                alDeleteBuffers(1, &buffer);
                buffer = 0;
            }
        }
        // A 0 is stored too, so an unreadable, empty or rejected clip is not tried again on later
        // plays.
        buffers_.emplace(clip.path(), buffer);
        return buffer;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<std::uint64_t, ALuint> sources_;
    std::unordered_map<std::string, ALuint> buffers_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenAlAudioBackend::TryOpen(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no audio device opens";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // The context may exist yet fail to become current; it must be destroyed before its device
        // can close.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the audio device gives no context";
        return nullptr;
    }
    return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace platform
