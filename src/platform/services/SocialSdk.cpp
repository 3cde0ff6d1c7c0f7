/*
 * Records each SDK call as a "social" event and keeps an initialised flag and the show/hide
 * callback in one state object, which a run reset replaces whole. The two setters only write an
 * event: they do not need Initialize first and do not store the value.
 */
#include "platform/services/SocialSdk.h"

#include "platform/loop/Engine.h"
#include "platform/services/ServiceEventFile.h"

namespace platform {
namespace {

struct SocialState {
    bool initialized = false;
    std::function<void(bool)> onShowHide;
};

SocialState& State() {
    static SocialState state;
    return state;
}

const bool kRunReset = Engine::AddRunReset([] { State() = SocialState{}; });

}  // namespace

bool SocialSdk::IsInitialized() { return State().initialized; }

void SocialSdk::Initialize(std::function<void()> onInitialized, std::function<void(bool shown)> onShowHide) {
    State().initialized = true;
    // A second call replaces the stored callback, and the default empty one clears it.
    State().onShowHide = std::move(onShowHide);
    ServiceEventFile::Append("social", "initialise");
    // The flag is already set, so IsInitialized returns true inside the callback. An empty
    // std::function is skipped because calling it would throw.
    if (onInitialized) Engine::Contain(nullptr, "Social SDK initialisation callback", onInitialized);
}

void SocialSdk::ActivateApp() { ServiceEventFile::Append("social", "activateApp"); }

void SocialSdk::SetAdvertiserTrackingEnabled(bool enabled) {
    ServiceEventFile::Append("social", "advertiserTracking", {{"enabled", enabled}});
}

void SocialSdk::SetAutoLogAppEventsEnabled(bool enabled) {
    ServiceEventFile::Append("social", "autoLogAppEvents", {{"enabled", enabled}});
}

}  // namespace platform
