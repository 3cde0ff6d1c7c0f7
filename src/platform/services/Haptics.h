#pragma once

#include <memory>

#include "platform/services/HapticImpulse.h"
#include "platform/services/HapticsBackend.h"

namespace platform {

// Short vibrations with one global switch: while the switch is off every impulse does nothing.
// The switch is all that is consulted (a player setting, if any, is the game's business).
//
// Per run: a new Engine starts with the switch on and the log backend; a frontend that has a
// better backend installs it after creating the Engine.
class Haptics {
public:
    static void Light() { Play(HapticImpulse::Light); }
    static void Medium() { Play(HapticImpulse::Medium); }
    static void Heavy() { Play(HapticImpulse::Heavy); }
    static void Play(HapticImpulse impulse);

    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // nullptr goes back to a fresh log backend.
    static void SetBackend(std::unique_ptr<HapticsBackend> backend);
    static HapticsBackend& Backend();
};

}  // namespace platform
