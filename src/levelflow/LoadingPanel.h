#pragma once

#include "levelflow/LooneyToonsScript.h"
#include "levelflow/PanelManager.h"

namespace Orbek::Managers::Menu {

// The panel that covers the screen while a level is replaced: it has no fade of its own; its
// appear and disappear close and open the circle transition over their times.
class LoadingPanel : public PanelManager {
public:
    platform::Handle<LooneyToonsScript> looneyToons;

    // A BoolArgs tells whether the close finishes the level (true) or restarts it; anything else
    // is a restart.
    void Appear(Events::EventArgs* args) override;
    void Disappear() override;
    void Close();
};

}  // namespace Orbek::Managers::Menu
