#pragma once

#include "framework/MonoSingleton.h"

namespace Orbek::Managers {

// Reports level progression to the analytics and social services (local backends).
class SDKManager : public Orbek::Utility::MonoSingleton<SDKManager> {
public:
    void Initialize();
    bool IsInitialized() const { return initialized_; }

private:
    bool initialized_ = false;
};

}  // namespace Orbek::Managers
