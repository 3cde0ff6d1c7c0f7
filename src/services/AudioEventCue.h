#pragma once

#include "framework/events/EventTypes.h"
#include "platform/objects/Behaviour.h"
#include "services/AudioID.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

namespace Orbek::Managers {

// Plays one sound of the audio manager each time an event is raised: the content ties the game's
// moments (a pickup collected, a piece thrown) to their sounds without the gameplay code knowing
// about audio. It listens from its start until it is destroyed, so it belongs in a scene that
// lives as long as the sound should (the manager scene).
class AudioEventCue : public platform::Behaviour {
public:
    EventTypes ListenEvent = EventTypes::OnXPPickUp;
    AudioID sound = AudioID::Collect;

    void OnStart() override;
    void OnDestroy() override;
    void Play(Events::EventArgs* args);

private:
    bool registered_ = false;
};

}  // namespace Orbek::Managers
