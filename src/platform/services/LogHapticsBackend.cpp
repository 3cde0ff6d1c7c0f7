#include "platform/services/LogHapticsBackend.h"

#include <string>

#include "platform/base/Log.h"

namespace platform {

void LogHapticsBackend::Play(HapticImpulse impulse) {
    const auto index = static_cast<std::size_t>(impulse);
    if (index >= played_.size()) return;
    ++played_[index];
    Log::Debug(std::string("Haptic impulse: ") + HapticImpulseName(impulse));
}

std::size_t LogHapticsBackend::PlayedCount(HapticImpulse impulse) const {
    const auto index = static_cast<std::size_t>(impulse);
    return index < played_.size() ? played_[index] : 0;
}

std::size_t LogHapticsBackend::PlayedCount() const { return played_[0] + played_[1] + played_[2]; }

}  // namespace platform
