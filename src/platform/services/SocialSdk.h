#pragma once

#include <functional>

namespace platform {

// The social-network SDK, local backend: calls are recorded in the service event file
// (ServiceEventFile) as service "social": "initialise", "activateApp", "advertiserTracking" and
// "autoLogAppEvents" (each with "enabled").
//
// Initialize succeeds at once: the SDK reports itself initialised and `onInitialized` runs inside
// the call, in a containment point (a failure is logged, the SDK stays initialised). The
// show/hide callback is kept for a platform that would show something over the game; the local
// backend never calls it. A second Initialize records the call and runs the callback again.
// Per run: a new Engine starts uninitialised.
class SocialSdk {
public:
    static bool IsInitialized();
    static void Initialize(std::function<void()> onInitialized, std::function<void(bool shown)> onShowHide = {});
    static void ActivateApp();
    static void SetAdvertiserTrackingEnabled(bool enabled);
    static void SetAutoLogAppEventsEnabled(bool enabled);
};

}  // namespace platform
