#pragma once

#include "levelflow/PanelManager.h"

namespace Orbek::Managers::Menu {

// The panel shown when a level is won. Its next-level button counts the press in "LEVEL_" and
// starts the change to the next level half a second later.
class WinPanel : public PanelManager {
public:
    // The kill counter, enabled again when the next level is asked for.
    platform::Handle<platform::Behaviour> enemyKills;

    // The next-level button; acts once per appearance of the panel.
    void HandleNextLevel();

    static constexpr const char* kLevelPressesKey = "LEVEL_";
    static constexpr float kNextLevelDelay = 0.5f;
};

}  // namespace Orbek::Managers::Menu
