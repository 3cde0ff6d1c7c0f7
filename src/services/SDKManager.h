#pragma once

#include "framework/boot/MonoSingleton.h"

namespace Orbek::Managers {

namespace Events {
class EventArgs;
}

// Starts the social SDK and the analytics service when created and reports level progression
// (start, fail, complete) to analytics. Its level listeners carry the auto-unregister mark and
// are registered once per run, so the bus's first sweep removes them: only the first level of a
// run is reported.
class SDKManager : public Orbek::Utility::MonoSingleton<SDKManager> {
public:
    // The social SDK start-up (activate the app, or initialise it), then the analytics service.
    void OnAwake() override;
    // Registers the level listeners once.
    void Initialize();
    bool IsInitialized() const { return isInitialized; }

    // Start sends the level index carried by LevelStart. LevelFail and LevelSuccess carry no
    // record: fail and complete accept none and send the stored "Level" (still the level just
    // played, since the game manager advances it after this listener).
    void LogLevelStartEvent(Events::EventArgs* args);
    void LogLevelFailEvent(Events::EventArgs* args);
    void LogLevelCompleteEvent(Events::EventArgs* args);
    // Called one second after the social SDK's initialisation callback; nothing to register yet.
    void RegisterAppForNetworkAttribution() {}

    bool isInitialized = false;

private:
    void OnSocialInitialized();
};

}  // namespace Orbek::Managers
