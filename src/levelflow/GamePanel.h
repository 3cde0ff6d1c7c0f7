#pragma once

#include "platform/objects/Behaviour.h"

namespace platform {
class SceneObject;
}

namespace Orbek::Managers::Menu {

// The in-level head-up display in the manager scene. Its buttons, counters and level texts arrive
// with the menus; for now it is the panel level objects register their targets with.
class GamePanel : public platform::Behaviour {
public:
    // Accepts a level object's target and does nothing with it.
    void AddTargetIndicator(platform::SceneObject* target) { (void)target; }
};

}  // namespace Orbek::Managers::Menu
