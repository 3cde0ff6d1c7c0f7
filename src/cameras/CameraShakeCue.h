#pragma once

#include "framework/events/EventTypes.h"
#include "platform/objects/Behaviour.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

// Shakes the main camera each time an event is raised (a nova going off), while the player's
// screen-shake setting is on: content ties the game's big moments to a shake without the gameplay
// code knowing about cameras. It listens from its start until it is destroyed, so it belongs in a
// scene that lives as long as the cue should (the manager scene).
class CameraShakeCue : public platform::Behaviour {
public:
    EventTypes ListenEvent = EventTypes::NovaUsed;
    float amplitude = 0.25f;  // world units
    float duration = 0.35f;   // seconds

    void OnStart() override;
    void OnDestroy() override;
    void Shake(Orbek::Managers::Events::EventArgs* args);

private:
    bool registered_ = false;
};
