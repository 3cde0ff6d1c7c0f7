#pragma once

#include "levelflow/PanelManager.h"

namespace Orbek::Managers::Menu {

// The panel shown when a level is lost. Its restart button starts the level's restart 0.2 s of
// real time later.
class FailPanel : public PanelManager {
public:
    // The restart button; acts once per appearance of the panel.
    void HandleRestartButton();

    static constexpr float kRestartDelay = 0.2f;
};

}  // namespace Orbek::Managers::Menu
