#pragma once

#include <array>
#include <cstddef>

#include "platform/services/HapticsBackend.h"

namespace platform {

// The headless backend: each impulse is a debug line "Haptic impulse: light" (medium, heavy) and
// is counted, so a run or a test can see what would have vibrated.
class LogHapticsBackend final : public HapticsBackend {
public:
    void Play(HapticImpulse impulse) override;
    std::size_t PlayedCount(HapticImpulse impulse) const;
    std::size_t PlayedCount() const;

private:
    std::array<std::size_t, 3> played_{};
};

}  // namespace platform
