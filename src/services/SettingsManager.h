#pragma once

#include "platform/content/DataAsset.h"

namespace Orbek::Managers {

// The player's one setting, vibration on or off, stored as "VibrationState" (1 on, anything else
// off; on when absent) and announced on the bus as VibrationChange so the game panel's toggle
// shows it. The haptic impulses do not consult it: only the haptics service's global switch counts.
class SettingsManager : public platform::DataAsset {
public:
    // Reads the stored setting and raises VibrationChange with it.
    void Initialize();
    // Sets, stores and announces the setting.
    void ChangeVib(bool newVib);
    bool VibOn() const { return vibOn; }

    // The store key of the setting.
    static constexpr const char* kVibrationStateKey = "VibrationState";

    bool vibOn = false;
};

}  // namespace Orbek::Managers
