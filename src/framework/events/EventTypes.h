#pragma once

#include <cstdint>

// Every event of the bus. The values are stored in content (authored event-type fields), so
// they never change: append new events at the end.
enum class EventTypes : std::int32_t {
    LevelStart = 0,
    LevelFail = 1,
    LevelSuccess = 2,
    LevelFinish = 3,
    LevelRestart = 4,
    LoadSceneStart = 5,
    LoadSceneFinish = 6,
    ProgressChange = 7,
    VibrationChange = 8,
    CurrencyEarned = 9,
    CurrencySpent = 10,
    BoughtItem = 11,
    LevelLoaded = 12,
    OnStationary = 13,
    OnHoldStart = 14,
    OnHoldFinish = 15,
    OnGameStateChanged = 16,
    OnEnemyDeath = 17,
    OnAOEAttack = 18,
    MineDetectorSignal = 19,
    OnSkillCas = 20,
    DirectDamage = 21,
    OnActiveSkillAdded = 22,
    OnEnemyPush = 23,
    OnEnemySlow = 24,
    OnChapterBarUpdate = 25,
    OnXPBarUpdate = 26,
    OnXPPickUp = 27,
    OnHealtChange = 28,
    NewWaveAlert = 29,
    AiSelection = 30,
    PaintFloorAdded = 31,
    PaintAuraAdded = 32,
    TurretModeActivated = 33,
    TurretModeDeactivated = 34,
    ChangeCam = 35,
    FlameThrowAdded = 36,
    FlameThrowUse = 37,
    FlameThrowStop = 38,
    NovaUsed = 39,
    NovaStoped = 40,
    OnPassiveSkillAdded = 41,
    TurretUpgrade = 42,
    MainTurretUpdated = 43,
    OpenRails = 44,
    Shoot = 45,
    TriggerTurretMode = 46,
    BulletRainUsed = 47,
    FinishTriggered = 48,
    Save = 49,
    Load = 50,
    DeleteSave = 51,
    UpgradeCam = 52,
    WagonCam = 53,
};

// Number of values; every value lies in [0, EventTypesCount).
inline constexpr std::int32_t EventTypesCount = 54;

// True for a value of the enumeration (authored fields can hold anything).
constexpr bool IsEventType(EventTypes type) {
    return static_cast<std::int32_t>(type) >= 0 && static_cast<std::int32_t>(type) < EventTypesCount;
}
