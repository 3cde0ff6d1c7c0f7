#pragma once

#include <vector>

#include "framework/variables/ScriptableVariable.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

// Asks its variable assets to refresh themselves from a remote source at start and at each level
// load. The refresh does nothing yet, so every variable keeps its authored value; nothing starts
// the getter in the shipped game.
class RemoteConfigGetter : public platform::Behaviour {
public:
    // Registers OnLevelLoaded for LevelLoaded, once per getter, and refreshes every variable. The
    // listener is bound to the getter's id, so the bus drops it once the getter is destroyed.
    void Initialize();
    // Refresh every variable, in order. A missing entry is skipped.
    void GetVariablesFromRemote();
    void OnLevelLoaded(Orbek::Managers::Events::EventArgs* args);

    std::vector<platform::Handle<ScriptableVariable>> variables;

private:
    bool registered_ = false;
};
