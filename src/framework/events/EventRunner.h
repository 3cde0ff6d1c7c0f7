#pragma once

#include <cstdint>

#include "framework/events/BoolArgs.h"
#include "framework/events/Vector3Args.h"

namespace Orbek::Managers::Events {

// One-line raisers for the events that several parts raise, each on the main manager's bus.
// With no main manager or no bus they log and raise nothing.
class EventRunner {
public:
    EventRunner() = delete;

    // Carries the stored "Level" (0 when absent).
    static void LevelStart();
    static void LevelFail();
    static void LevelSuccess();
    static void LevelRestart();
    static void LevelFinish();
    static void ChangeVibMode(bool vibModeOn);
    static void EarnCurrency(std::int32_t currencyId, std::int32_t amount, bool addIncrementally);
    // Raises CurrencySpent only when currency `currencyId` holds at least `amount`; the
    // currency manager's listener does the deduction. False when nothing was raised.
    static bool SpendCurrency(std::int32_t currencyId, std::int32_t amount, bool incremental);
    static void LoadSceneStart(bool levelFinish);
    static void LoadSceneFinish();
    static void Stationary(Vector3Args* args);
    static void HoldStart(Vector3Args* args);
    static void HoldFinish(Vector3Args* args);
    static void TurretModeActive(BoolArgs* args);
    static void TurretModeDeactive(BoolArgs* args);
    static void TriggerTurretMode();
    static void ChangeCamera(std::int32_t camindex);
    static void FlameThrowUse();
    static void FlameThrowStop();
    static void FlameThrowerAdded();
    static void NovaActive();
    static void NovaDisabled();
    static void OnPassiveSkillAdded(std::int32_t skillindex);
    static void SideGunUpgrade();
    static void MainTurretUpdated();
    static void ConstruckRail();
    static void Shoot();
    static void BulletRainActive();
    static void FinishTriggered();
    static void Save();
    static void Load();
    static void DeleteSave();
    static void UpgradeCam();
    static void WagonCam();
};

}  // namespace Orbek::Managers::Events
