/*
 * Turns static calls into events on the current main manager's bus, which is looked up anew for
 * each call. Most raisers go through Raise, which drops the event when Bus finds nothing;
 * Stationary and SpendCurrency call Bus themselves, one to reach the separate movement channel,
 * the other to answer its caller. Records built here live on the stack: that is enough because
 * listeners finish before the raise returns, but a listener that keeps the pointer is left with a
 * dangling one.
 */
#include "framework/events/EventRunner.h"

#include <string>

#include "currency/CurrencyManager.h"
#include "framework/boot/MainManager.h"
#include "framework/events/CurrencyArgs.h"
#include "framework/events/EventManager.h"
#include "framework/events/IntArgs.h"
#include "platform/base/Log.h"
#include "platform/loop/Engine.h"
#include "platform/store/Prefs.h"

namespace Orbek::Managers::Events {
namespace {

// A raiser called every frame must not log every frame: the line is written once per cause
// (no main manager, or a given main manager without a bus) until a bus is found again.
bool g_reportedNoBus = false;
// Cause of the last logged line: the manager's id, or the default id when there was no manager.
// Read only while g_reportedNoBus is true.
platform::ObjectId g_reportedFor;

// Clearing the flag is enough: the next failure then logs whatever id g_reportedFor still holds.
// Without this, a new run could stay silent about a cause reported in the last one.
void ResetForNewRun() { g_reportedNoBus = false; }
const bool g_registered = platform::Engine::AddRunReset(&ResetForNewRun);

// Returns a borrowed pointer, or null after at most one log line per cause; `raiser` serves only
// as the name in that line.
EventManager* Bus(const char* raiser) {
    (void)g_registered;
    MainManager* main = MainManager::Instance();
    EventManager* bus = main ? main->eventManager.get() : nullptr;
    if (bus) {
        g_reportedNoBus = false;
        return bus;
    }
    const platform::ObjectId cause = main ? main->Id() : platform::ObjectId{};
    // With no manager for 100 frames, one line is logged; if a manager with id 7 but no bus then
    // appears, the id differs and a second line follows.
    if (!g_reportedNoBus || cause != g_reportedFor) {
        g_reportedNoBus = true;
        g_reportedFor = cause;
        platform::Log::Error(std::string("EventRunner.") + raiser +
                             (main ? ": the main manager has no event bus" : ": there is no main manager") +
                             "; nothing raised");
    }
    return nullptr;
}

void Raise(const char* raiser, EventTypes type, EventArgs* args = nullptr) {
    if (EventManager* bus = Bus(raiser)) bus->InvokeEvent(type, args);
}

}  // namespace

void EventRunner::LevelStart() {
    const platform::Prefs* prefs = platform::Prefs::Current();
    // With no preferences the event is still raised, carrying level 0.
    IntArgs args(prefs ? prefs->GetInt("Level", 0) : 0);
    Raise("LevelStart", EventTypes::LevelStart, &args);
}

// Raisers without a record pass null, so their listeners must not read the argument.
void EventRunner::LevelFail() { Raise("LevelFail", EventTypes::LevelFail); }
void EventRunner::LevelSuccess() { Raise("LevelSuccess", EventTypes::LevelSuccess); }
void EventRunner::LevelRestart() { Raise("LevelRestart", EventTypes::LevelRestart); }
void EventRunner::LevelFinish() { Raise("LevelFinish", EventTypes::LevelFinish); }

void EventRunner::ChangeVibMode(bool vibModeOn) {
    BoolArgs args(vibModeOn);
    Raise("ChangeVibMode", EventTypes::VibrationChange, &args);
}

void EventRunner::EarnCurrency(std::int32_t currencyId, std::int32_t amount, bool addIncrementally) {
    CurrencyArgs args(currencyId, amount, addIncrementally);
    Raise("EarnCurrency", EventTypes::CurrencyEarned, &args);
}

// Holding 50, a spend of 50 is raised and one of 51 returns false without a log line. True comes
// back only after the listeners have run.
bool EventRunner::SpendCurrency(std::int32_t currencyId, std::int32_t amount, bool incremental) {
    EventManager* bus = Bus("SpendCurrency");
    if (!bus) return false;
    // Instance() needs no null check here: Bus returns a bus only when a main manager exists.
    const CurrencyManager* currencies = MainManager::Instance()->currencyManager.Get();
    std::int32_t current = 0;
    // Without a readable amount the spend cannot be allowed.
    if (!currencies || !currencies->TryGetAmount(currencyId, current)) {
        platform::Log::Error("EventRunner.SpendCurrency: no currency " + std::to_string(currencyId) +
                             (currencies ? "" : " (no currency manager)") + "; nothing spent");
        return false;
    }
    if (current < amount) return false;
    CurrencyArgs args(currencyId, amount, incremental);
    bus->InvokeEvent(EventTypes::CurrencySpent, &args);
    return true;
}

void EventRunner::LoadSceneStart(bool levelFinish) {
    BoolArgs args(levelFinish);
    Raise("LoadSceneStart", EventTypes::LoadSceneStart, &args);
}

void EventRunner::LoadSceneFinish() { Raise("LoadSceneFinish", EventTypes::LoadSceneFinish); }

// Reaches the listeners added with RegisterOnStationary, not those registered for
// EventTypes::OnStationary. The input manager calls this every frame while the pointer is held.
void EventRunner::Stationary(Vector3Args* args) {
    if (EventManager* bus = Bus("Stationary")) bus->RunOnStationary(args);
}

// The caller owns the record, and it is passed on as it is, null included.
void EventRunner::HoldStart(Vector3Args* args) { Raise("HoldStart", EventTypes::OnHoldStart, args); }
void EventRunner::HoldFinish(Vector3Args* args) { Raise("HoldFinish", EventTypes::OnHoldFinish, args); }
void EventRunner::TurretModeActive(BoolArgs* args) { Raise("TurretModeActive", EventTypes::TurretModeActivated, args); }
void EventRunner::TurretModeDeactive(BoolArgs* args) {
    Raise("TurretModeDeactive", EventTypes::TurretModeDeactivated, args);
}
void EventRunner::TriggerTurretMode() { Raise("TriggerTurretMode", EventTypes::TriggerTurretMode); }

void EventRunner::ChangeCamera(std::int32_t camindex) {
    IntArgs args(camindex);
    Raise("ChangeCamera", EventTypes::ChangeCam, &args);
}

void EventRunner::FlameThrowUse() { Raise("FlameThrowUse", EventTypes::FlameThrowUse); }
void EventRunner::FlameThrowStop() { Raise("FlameThrowStop", EventTypes::FlameThrowStop); }
void EventRunner::FlameThrowerAdded() { Raise("FlameThrowerAdded", EventTypes::FlameThrowAdded); }
void EventRunner::NovaActive() { Raise("NovaActive", EventTypes::NovaUsed); }
void EventRunner::NovaDisabled() { Raise("NovaDisabled", EventTypes::NovaStoped); }

void EventRunner::OnPassiveSkillAdded(std::int32_t skillindex) {
    IntArgs args(skillindex);
    Raise("OnPassiveSkillAdded", EventTypes::OnPassiveSkillAdded, &args);
}

// Listeners register for TurretUpgrade; the raiser's own name appears only in the log.
void EventRunner::SideGunUpgrade() { Raise("SideGunUpgrade", EventTypes::TurretUpgrade); }
void EventRunner::MainTurretUpdated() { Raise("MainTurretUpdated", EventTypes::MainTurretUpdated); }
void EventRunner::ConstruckRail() { Raise("ConstruckRail", EventTypes::OpenRails); }
void EventRunner::Shoot() { Raise("Shoot", EventTypes::Shoot); }
void EventRunner::BulletRainActive() { Raise("BulletRainActive", EventTypes::BulletRainUsed); }
void EventRunner::FinishTriggered() { Raise("FinishTriggered", EventTypes::FinishTriggered); }
void EventRunner::Save() { Raise("Save", EventTypes::Save); }
void EventRunner::Load() { Raise("Load", EventTypes::Load); }
void EventRunner::DeleteSave() { Raise("DeleteSave", EventTypes::DeleteSave); }
void EventRunner::UpgradeCam() { Raise("UpgradeCam", EventTypes::UpgradeCam); }
void EventRunner::WagonCam() { Raise("WagonCam", EventTypes::WagonCam); }

}  // namespace Orbek::Managers::Events
