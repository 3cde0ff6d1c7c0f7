#pragma once

#include "framework/boot/QoMonoBehaviour.h"
#include "framework/events/EventTypes.h"
#include "play/GameState.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

// Shows its object only in one game state: at every ListenEvent (normally OnGameStateChanged) it
// activates its object exactly when the current state is State, and deactivates it otherwise.
// With disableOnInit the object starts hidden when its level loads. It registers once for its
// life (a persistent object is started again at every level load) and unregisters when destroyed.
class EventBasedEnabler : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    EventTypes ListenEvent = EventTypes::OnGameStateChanged;
    GameState State = GameState::Playing;
    bool disableOnInit = false;

    void OnSceneLoadComplete() override;
    void UpdateState(Orbek::Managers::Events::EventArgs* args);

    void OnDestroy() override;

private:
    bool registered_ = false;
    EventTypes registeredEvent_ = EventTypes::OnGameStateChanged;
};
