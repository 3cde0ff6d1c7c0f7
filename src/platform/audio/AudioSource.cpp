/*
 * Turns a play request into a voice number and an AudioVoicePlay for the current backend. Voices
 * are pure time bookkeeping here: PlayOneShot writes start and end times, PickVoice and
 * VoicesPlaying compare them with the real-time clock, and the backend is not asked what still
 * sounds.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/loop/Time.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"

namespace platform {

void AudioSource::SetVolume(float value) { volume = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

void AudioSource::SetPitch(float value) {
    if (std::isfinite(value) && value > 0.0f) {
        pitch = std::min(value, kMaxPitch);
        return;
    }
    // NaN, infinities, zero and negatives get here: NaN gives 1, positive infinity 8, and the rest
    // 0.01.
    const float clamped = std::isnan(value) ? 1.0f : (value > 0.0f ? kMaxPitch : kMinPitch);
    // One line per source: a curve that goes bad would otherwise log on every play.
    if (!warnedPitch_) {
        warnedPitch_ = true;
        Log::Warning("AudioSource on " + gameObject().GetName() + ": pitch " + std::to_string(value) +
                     " is not a number above 0; using " + std::to_string(clamped));
    }
    pitch = clamped;
}

// Returns the first voice whose end has passed. With all four sounding and starts of 3, 1, 2 and
// 4, it returns voice 1; equal starts keep the lowest index.
int AudioSource::PickVoice(double now) const {
    int oldest = 0;
    for (int i = 0; i < kVoices; ++i) {
        if (voices_[i].endsAt <= now) return i;
        if (voices_[i].startedAt < voices_[oldest].startedAt) oldest = i;
    }
    return oldest;
}

void AudioSource::PlayOneShot(const Handle<AudioClip>& clip, float volumeScale) {
    const AudioClip* c = clip.Get();
    if (!c) return;
    const double now = Time::RealTimePrecise();
    const int voice = PickVoice(now);
    // The pitch field is public and can be written without SetPitch, so it is checked again before
    // the division below; 0 or NaN plays at 1.
    const float p = pitch > 0.0f && std::isfinite(pitch) ? pitch : 1.0f;
    voices_[voice].startedAt = now;
    // A clip of no length still holds its voice for this instant, so plays in one frame spread out.
    voices_[voice].endsAt = now + std::max(Audio::ClipSeconds(*c) / p, 1e-6);
    // There is no upper limit: volume 0.5 with scale 2 gives gain 1.
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    AudioVoicePlay play{Id(), voice, c, volume * scale, p};
    Audio::Backend().Play(play);
}

int AudioSource::VoicesPlaying() const {
    const double now = Time::RealTimePrecise();
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [now](const Voice& v) { return v.endsAt > now; }));
}

void AudioSource::OnDestroy() { Audio::Backend().ReleaseSource(Id()); }

STRONDEL_REGISTER(AudioSource, "AudioSource", TypeKind::Component)
    .Field("volume", &AudioSource::volume)
    .Field("pitch", &AudioSource::pitch);

}  // namespace platform
