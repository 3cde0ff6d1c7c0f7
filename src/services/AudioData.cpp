/*
 * Plays one sound and raises its pitch while plays follow each other quickly. Initialize ties the
 * record to its source and starts the clock that PlaySound compares against.
 */
#include "services/AudioData.h"

#include <algorithm>

#include "platform/loop/Time.h"
#include "platform/reflection/TypeBuilder.h"
#include "services/SettingsManager.h"

namespace Orbek::Managers::Audio {

void AudioData::Initialize(platform::Handle<platform::AudioSource> audioSource) {
    source = audioSource;
    lastTime = platform::Time::GameTime();
    currentPitch = 0.0f;
    if (platform::AudioSource* s = source.Get()) {
        s->SetPitch(minPitch);
        s->SetVolume(volume);
    }
}

void AudioData::PlaySound() {
    platform::AudioSource* s = source.Get();
    if (picthIncreaseMode) {
        const float now = platform::Time::GameTime();
        float pitch = minPitch;
        if (now - lastTime < MIN_TIME) {
            // currentPitch is a share of the pitch range, not a pitch. With minPitch 1, maxPitch 2
            // and an increment of 0.25, quick plays after a pause give 1, 1.25, 1.5 and so on,
            // held at 2 by the clamp.
            currentPitch += pitchIncrementValue;
            pitch = minPitch + (maxPitch - minPitch) * std::clamp(currentPitch, 0.0f, 1.0f);
        } else {
            currentPitch = 0.0f;
        }
        if (s) s->SetPitch(pitch);
        // The gap is measured from the previous play, so a steady run can last longer than
        // MIN_TIME.
        lastTime = now;
    }
    if (s) s->PlayOneShot(clip, volume * SettingsManager::CurrentOrDefaults().effectsVolume);
}

void AudioData::Reset() {
    currentPitch = 0.0f;
    if (platform::AudioSource* s = source.Get()) s->SetPitch(minPitch);
}

STRONDEL_REGISTER(AudioData, "AudioData", platform::TypeKind::Record)
    .Field("audioName", &AudioData::audioName)
    .Field("clip", &AudioData::clip)
    .Field("volume", &AudioData::volume)
    .Field("minPitch", &AudioData::minPitch)
    .Field("maxPitch", &AudioData::maxPitch)
    .Field("pitchIncrementValue", &AudioData::pitchIncrementValue)
    .Field("picthIncreaseMode", &AudioData::picthIncreaseMode);

}  // namespace Orbek::Managers::Audio
