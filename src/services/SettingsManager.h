#pragma once

#include "platform/content/DataAsset.h"

namespace Orbek::Managers {

// The player's settings (vibration on or off).
class SettingsManager : public platform::DataAsset {
public:
    void Initialize();
};

}  // namespace Orbek::Managers
