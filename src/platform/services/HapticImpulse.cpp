/*
 * Maps each impulse strength to a fixed lower-case name.
 */
#include "platform/services/HapticImpulse.h"

namespace platform {

const char* HapticImpulseName(HapticImpulse impulse) {
    switch (impulse) {
        case HapticImpulse::Light:
            return "light";
        case HapticImpulse::Medium:
            return "medium";
        case HapticImpulse::Heavy:
            return "heavy";
    }
    // Reached only by a value outside the enumerators, such as 3.
    return "unknown";
}

}  // namespace platform
