/*
 * Lets an event call its receivers without knowing their concrete types.
 */
#pragma once

namespace Orbek::Managers::Events {
class EventArgs;
}

class IGameEventListener {
public:
    virtual ~IGameEventListener() = default;
    virtual void RaiseEvent(Orbek::Managers::Events::EventArgs* Args) = 0;
};
