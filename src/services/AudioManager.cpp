/*
 * Maps each AudioID to a record of the audio table and plays it on request. Initialize must run
 * first: it fills soundDict_ and gives the records their sources, and until then Sound finds
 * nothing and PlayAudio stays silent.
 */
#include "services/AudioManager.h"

#include <string>

#include "framework/boot/MainManager.h"
#include "platform/base/Log.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"
#include "services/SettingsManager.h"

namespace Orbek::Managers {

void AudioManager::Initialize() {
    if (isInitlialize) return;
    // Set before the table is checked, so a missing table is logged once and later calls do not
    // try again.
    isInitlialize = true;
    Audio::ScriptableAudio* table = scriptableAudio.Get();
    if (!table) {
        platform::Log::Warning("AudioManager: no audio table; the game plays no sounds");
        return;
    }
    const int size = static_cast<int>(table->audioData.size());
    for (int value = 0; value < kAudioIDCount; ++value) {
        if (value >= size) {
            platform::Log::Warning("AudioManager: the audio table has no sound for AudioID " + std::to_string(value) +
                                   "; it plays nothing");
            // The index stays -1. With a table of two records, values 0 and 1 get sources and
            // value 2 is only logged.
            continue;
        }
        soundDict_[static_cast<std::size_t>(value)] = value;
        // PlaySound changes the pitch of its source, so a shared source would let one sound alter
        // another.
        platform::Handle<platform::AudioSource> source = gameObject().AddComponent<platform::AudioSource>();
        table->audioData[static_cast<std::size_t>(value)].Initialize(source);
    }
}

Audio::AudioData* AudioManager::Sound(AudioID id) {
    const int value = static_cast<int>(id);
    if (value < 0 || value >= kAudioIDCount) return nullptr;
    const int index = soundDict_[static_cast<std::size_t>(value)];
    Audio::ScriptableAudio* table = scriptableAudio.Get();
    // The size is checked again because the table may have changed since Initialize. The pointer
    // returned leads into the table's vector, so it must not be kept across a resize.
    if (index < 0 || !table || index >= static_cast<int>(table->audioData.size())) return nullptr;
    return &table->audioData[static_cast<std::size_t>(index)];
}

void AudioManager::PlayAudio(AudioID audioEnum) {
    if (Audio::AudioData* sound = Sound(audioEnum)) sound->PlaySound();
}

void AudioManager::OnAppFocus(bool focused) {
    MainManager* main = MainManager::Existing();
    if (SettingsManager* settings = main ? main->SettingsManager() : nullptr) settings->SetFocused(focused);
}

STRONDEL_REGISTER(AudioManager, "AudioManager", platform::TypeKind::Component)
    .Field("scriptableAudio", &AudioManager::scriptableAudio)
    .Field("testAudioID", &AudioManager::testAudioID)
    .Method("Initialize", &AudioManager::Initialize)
    .Method("PlayAudio", &AudioManager::PlayAudio)
    .Method("PlayTestAudio", &AudioManager::PlayTestAudio);

}  // namespace Orbek::Managers
