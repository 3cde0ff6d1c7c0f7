#pragma once

#include <string_view>

#include "platform/services/ProgressionStatus.h"

namespace platform {

// The analytics service, local backend: every call is recorded in the service event file
// (ServiceEventFile) as service "analytics": "initialise", and "progression" with "status" (the
// name), "statusCode" (1, 2, 3) and "progression" (the text). Events sent before Initialize are
// recorded too, and flagged "initialised": false. Per run: a new Engine starts uninitialised.
class Analytics {
public:
    static void Initialize();
    static bool IsInitialized();
    static void ProgressionEvent(ProgressionStatus status, std::string_view progression = {});
};

}  // namespace platform
