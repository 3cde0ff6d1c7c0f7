#pragma once

namespace Orbek::Managers::Events {
class EventArgs;
}

// Something an area skill can push directly, with a PushEventArgument.
class IPushable {
public:
    virtual ~IPushable() = default;
    virtual void OnEnemyPush(Orbek::Managers::Events::EventArgs* arg) = 0;
};
