#pragma once

#include "platform/services/HapticImpulse.h"

namespace platform {

// What actually produces an impulse: the log backend headless, game-controller rumble in the
// window. Haptics calls it only while its global switch is on.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(HapticImpulse impulse) = 0;
};

}  // namespace platform
