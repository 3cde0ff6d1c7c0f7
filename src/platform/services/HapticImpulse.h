#pragma once

namespace platform {

// The three strengths of a short vibration.
enum class HapticImpulse { Light, Medium, Heavy };

// "light", "medium", "heavy".
const char* HapticImpulseName(HapticImpulse impulse);

}  // namespace platform
