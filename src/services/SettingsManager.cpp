/*
 * Loads the vibration setting from the preferences store, and saves it there when it changes. Both
 * paths announce the value: Initialize raises the event on the bus itself, while ChangeVib goes
 * through EventRunner.
 */
#include "services/SettingsManager.h"

#include "framework/MainManager.h"
#include "framework/events/BoolArgs.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "platform/base/Log.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/store/Prefs.h"

namespace Orbek::Managers {

void SettingsManager::Initialize() {
    const platform::Prefs* prefs = platform::Prefs::Current();
    // With no store the setting counts as on, the same as for an absent key.
    vibOn = (prefs ? prefs->GetInt(kVibrationStateKey, 1) : 1) == 1;
    MainManager* main = MainManager::Instance();
    Events::EventManager* bus = main ? main->EventManager() : nullptr;
    if (!bus) {
        platform::Log::Error("SettingsManager.Initialize: no event bus; VibrationChange not raised");
        return;
    }
    // args lives on the stack, so a listener must not keep the pointer after the event returns.
    Events::BoolArgs args(vibOn);
    bus->InvokeEvent(EventTypes::VibrationChange, &args);
}

void SettingsManager::ChangeVib(bool newVib) {
    vibOn = newVib;
    if (platform::Prefs* prefs = platform::Prefs::Current()) prefs->SetInt(kVibrationStateKey, vibOn ? 1 : 0);
    Events::EventRunner::ChangeVibMode(vibOn);
}

STRONDEL_REGISTER(SettingsManager, "SettingsManager", platform::TypeKind::DataAsset)
    .Field("vibOn", &SettingsManager::vibOn)
    .Method("Initialize", &SettingsManager::Initialize)
    .Method("ChangeVib", &SettingsManager::ChangeVib);

}  // namespace Orbek::Managers
