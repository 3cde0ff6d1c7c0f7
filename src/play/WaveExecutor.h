#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "enemies/EnemyArg.h"
#include "enemies/EnemyBase.h"
#include "framework/boot/QoMonoBehaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "play/ProgressUpdateArgs.h"
#include "play/StepData.h"
#include "play/WaveInfo.h"
#include "play/WaveWarningArgs.h"

namespace Orbek::Managers::Events {
class EventArgs;
}
namespace Orbek::Strondel {
class ChapterWaveFormation;
class EnemyBase;
}  // namespace Orbek::Strondel
class StepExecutor;

// Runs the waves of the current level. At the level's start it announces the first wave and
// starts it 3 s later. A wave starts all its steps at once (step k begins to spawn at the sum of
// the delays of the steps before it); the executor counts the wave's enemies as they die, sends
// the chapter bar, and once the wave is cleared announces the next wave (6 s later) or, with
// BossStateTriggered, the boss (3 s later). Past the chapter's last wave the last wave repeats.
//
// A wave is also checked for clearance when a step finishes, so a wave whose enemies all died
// before its last step ended, or one that had no enemies, still moves on.
class WaveExecutor : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    std::vector<platform::Handle<Orbek::Strondel::EnemyBase>> Enemies;
    std::vector<platform::Handle<StepExecutor>> Steps;
    platform::Handle<platform::SceneObject> TargetBase;
    platform::Handle<platform::SceneObject> BossInstance;
    platform::Handle<Orbek::Strondel::WaveInfo> waveInfo;
    // A copy of the last death announced: the raiser's record is gone once it returns.
    std::optional<Orbek::Strondel::EnemyArg> enemyArg;
    std::unique_ptr<ProgressUpdateArgs> progressArgument;
    std::int32_t waveKills = 0;
    std::int32_t TotalEnemiesInWave = 0;
    bool bossSpawned = false;
    bool finished = false;
    // The closing step spawned at the door points; unset while its count is 0.
    Orbek::Strondel::StepData ManualSpawn;
    bool BossStateTriggered = false;
    // Waves started and cleared so far this level, for progress reports.
    std::int32_t WavesStarted = 0;
    std::int32_t WavesCleared = 0;

    void OnSceneLoadComplete() override;
    void OnDisable() override;
    void doFirstStart(Orbek::Managers::Events::EventArgs* args);
    void begin();
    void AddEnemy(Orbek::Strondel::EnemyBase* enemy);
    void StepExecuted(StepExecutor* ExecutedStep);
    void removeEnemy(Orbek::Managers::Events::EventArgs* arg);
    void CheckNextWave();
    void UpdateBar();
    void DoBoss();
    void SpawnManual();
    bool CanRandom() const { return !Enemies.empty(); }
    platform::SceneObject* GetRandomEnemy(platform::SceneObject* caller) const;
    bool BossStatus() const { return bossSpawned; }
    Orbek::Strondel::ChapterWaveFormation* CurrentChapterWaveFormation() const;

private:
    StepExecutor* AddStep(const Orbek::Strondel::StepData& step, float delay, bool endgame);
    void Raise(int eventType, Orbek::Managers::Events::EventArgs* args);

    // The chapter of the level this executor's scene plays, and its level index; before start-up,
    // the current chapter.
    Orbek::Strondel::ChapterWaveFormation* LevelChapter() const;
    platform::Handle<Orbek::Strondel::ChapterWaveFormation> levelChapter_;
    int levelIndex_ = 0;

    WaveWarningArgs bossAlert_{true};
    bool reportedNoBarDivisor_ = false;
};
