#pragma once

#include <array>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "services/AudioID.h"
#include "services/ScriptableAudio.h"

namespace Orbek::Managers {

// Plays the game's short sound effects by AudioID. Each sound of the table gets its own audio
// source on the manager's object at initialisation. A table shorter than the enumeration logs the
// missing sounds and plays nothing for them. It also tells the settings when the window gains or
// loses the focus, since the manager scene lives for the whole run.
class AudioManager : public platform::Behaviour {
public:
    platform::Handle<Audio::ScriptableAudio> scriptableAudio;
    AudioID testAudioID = AudioID::Collect;
    bool isInitlialize = false;

    void Initialize();
    void PlayAudio(AudioID audioEnum);
    void PlayTestAudio() { PlayAudio(testAudioID); }
    // The record of that sound; nullptr when the table has none.
    Audio::AudioData* Sound(AudioID id);

    void OnAppFocus(bool focused) override;

private:
    // Index into the table by AudioID value; -1 when missing.
    std::array<int, kAudioIDCount> soundDict_{-1, -1, -1};
};

}  // namespace Orbek::Managers
