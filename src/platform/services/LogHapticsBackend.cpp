#include "platform/services/LogHapticsBackend.h"

#include <array>
#include <string>

#include "platform/base/Log.h"

namespace platform {

void LogHapticsBackend::Play(HapticImpulse impulse) {
    const auto index = static_cast<std::size_t>(impulse);
    if (index >= played_.size()) return;
    ++played_[index];
    // Built once: every enemy hit plays one, and a line per hit must not cost an allocation.
    static const std::array<std::string, 3> kLines = [] {
        std::array<std::string, 3> lines;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            lines[i] = std::string("Haptic impulse: ") + HapticImpulseName(static_cast<HapticImpulse>(i));
        }
        return lines;
    }();
    Log::Debug(kLines[index]);
}

std::size_t LogHapticsBackend::PlayedCount(HapticImpulse impulse) const {
    const auto index = static_cast<std::size_t>(impulse);
    return index < played_.size() ? played_[index] : 0;
}

std::size_t LogHapticsBackend::PlayedCount() const { return played_[0] + played_[1] + played_[2]; }

}  // namespace platform
