#pragma once

#include "framework/boot/MonoSingleton.h"

namespace Orbek::Utility {

// The game's door to the haptics service: light, medium and heavy impulses and the service's
// global switch. Impulses depend only on that switch; neither `vibrate` nor the player's vibration
// setting is consulted. `vibrate` is kept for content and read by nothing.
class HapticController : public MonoSingleton<HapticController> {
public:
    static void Light();
    static void Medium();
    static void Heavy();
    // While off, every impulse does nothing.
    static void SetGlobalSwitch(bool on);
    static bool GlobalSwitch();

    bool vibrate = true;
};

}  // namespace Orbek::Utility
