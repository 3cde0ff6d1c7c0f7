#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/content/AudioClip.h"
#include "platform/objects/Handle.h"

namespace Orbek::Managers::Audio {

// One sound of the audio table and the source it plays on. With picthIncreaseMode, plays that
// follow each other within MIN_TIME seconds of game time climb from minPitch towards maxPitch by
// pitchIncrementValue of the range each; a longer pause starts again at minPitch. Game time stops
// while the game is paused, so plays made then keep climbing.
struct AudioData {
    static constexpr float MIN_TIME = 0.5f;

    platform::Handle<platform::AudioSource> source;
    std::string audioName;
    platform::Handle<platform::AudioClip> clip;
    float volume = 1.0f;
    float minPitch = 1.0f;
    float maxPitch = 1.0f;
    float pitchIncrementValue = 0.0f;
    bool picthIncreaseMode = false;
    float currentPitch = 0.0f;
    float lastTime = 0.0f;

    const std::string& AudioName() const { return audioName; }

    void Initialize(platform::Handle<platform::AudioSource> audioSource);
    // Plays the clip once at `volume` times the effects volume of the settings.
    void PlaySound();
    void Reset();
};

}  // namespace Orbek::Managers::Audio
