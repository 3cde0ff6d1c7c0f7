/*
 * Starts the social SDK and analytics when the component awakes, and reports level progress to
 * analytics. The two halves are separate: OnAwake deals with the services, while Initialize needs
 * the event bus and registers the three level handlers. Each handler sends its own status with the
 * level text from LevelText.
 */
#include "services/SDKManager.h"

#include <string>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/IntArgs.h"
#include "platform/base/Log.h"
#include "platform/objects/Handle.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/services/Analytics.h"
#include "platform/services/SocialSdk.h"
#include "platform/store/Prefs.h"

namespace Orbek::Managers {
namespace {

// The level a progression event is about: the record's number when the event carries one, else
// the stored level index.
std::string LevelText(Events::EventArgs* args) {
    // The cast gives null for a null args as well as for another record type, so both fall back to
    // the stored level. An IntArgs with value 7 yields "7"; with no prefs or no stored level the
    // result is "0".
    if (auto* level = dynamic_cast<Events::IntArgs*>(args)) return std::to_string(level->value);
    const platform::Prefs* prefs = platform::Prefs::Current();
    return std::to_string(prefs ? prefs->GetInt("Level", 0) : 0);
}

}  // namespace

void SDKManager::OnAwake() {
    if (platform::SocialSdk::IsInitialized()) {
        platform::SocialSdk::ActivateApp();
    } else {
        // The callback may run after this component is destroyed; the handle then gives null,
        // where a captured this would dangle.
        const platform::Handle<SDKManager> self(this);
        platform::SocialSdk::Initialize(
            [self] {
                if (SDKManager* manager = self.Get()) manager->OnSocialInitialized();
            },
            [](bool) {});
    }
    platform::Analytics::Initialize();
}

void SDKManager::OnSocialInitialized() {
    // Being called back does not prove success, so the state is asked again before the app is
    // activated.
    if (platform::SocialSdk::IsInitialized()) {
        platform::SocialSdk::ActivateApp();
    } else {
        platform::Log::Warning("Failed to Initialize the social SDK");
    }
    platform::SocialSdk::SetAdvertiserTrackingEnabled(true);
    platform::SocialSdk::SetAutoLogAppEventsEnabled(true);
    const platform::Handle<SDKManager> self(this);
    // The delayed call also goes through a handle, as the manager may be gone a second later.
    CallAfter(1.0f, "RegisterAppForNetworkAttribution", [self] {
        if (SDKManager* manager = self.Get()) manager->RegisterAppForNetworkAttribution();
    });
}

void SDKManager::Initialize() {
    if (isInitialized) return;
    MainManager* main = MainManager::Instance();
    Events::EventManager* bus = main ? main->EventManager() : nullptr;
    if (!bus) {
        platform::Log::Error("SDKManager.Initialize: no event bus; levels are not reported");
        return;
    }
    bus->Register(EventTypes::LevelStart, Events::Listener::Of<&SDKManager::LogLevelStartEvent>(this), true);
    bus->Register(EventTypes::LevelFail, Events::Listener::Of<&SDKManager::LogLevelFailEvent>(this), true);
    bus->Register(EventTypes::LevelSuccess, Events::Listener::Of<&SDKManager::LogLevelCompleteEvent>(this), true);
    // Reached only once all three handlers are registered. A call without a bus can therefore be
    // repeated, and a call after success cannot register the handlers twice.
    isInitialized = true;
}

void SDKManager::LogLevelStartEvent(Events::EventArgs* args) {
    platform::Log::Info("level start init");
    platform::Analytics::ProgressionEvent(platform::ProgressionStatus::Start, LevelText(args));
}

void SDKManager::LogLevelFailEvent(Events::EventArgs* args) {
    platform::Analytics::ProgressionEvent(platform::ProgressionStatus::Fail, LevelText(args));
}

void SDKManager::LogLevelCompleteEvent(Events::EventArgs* args) {
    platform::Analytics::ProgressionEvent(platform::ProgressionStatus::Complete, LevelText(args));
}

STRONDEL_REGISTER(SDKManager, "SDKManager", platform::TypeKind::Component)
    .Method("Initialize", &SDKManager::Initialize)
    .Method("RegisterAppForNetworkAttribution", &SDKManager::RegisterAppForNetworkAttribution);

}  // namespace Orbek::Managers
