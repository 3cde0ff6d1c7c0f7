#pragma once

#include "framework/variables/GameEvent.h"
#include "framework/variables/IGameEventListener.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/reflection/EventList.h"

// Joins its data-asset event when created and leaves it when destroyed; each raise invokes the
// authored list (the record is not passed on).
class GameEventListener : public platform::Behaviour, public IGameEventListener {
public:
    platform::Handle<GameEvent> _GameEvent;
    platform::EventList _GameEventTrigger;

    void OnAwake() override;
    void OnDestroy() override;
    void RaiseEvent(Orbek::Managers::Events::EventArgs* Args) override;
};
