/*
 * Runs a wave as a chain of steps and decides from enemy deaths when it is over. StartWave resets
 * the counters, ExcecuteStep draws steps and spawns pooled enemies, and OnEnemyDeath closes the
 * wave and runs the stored callback. The position in the waves and steps is kept by cursors in the
 * chapter and wave assets, which getNextStep advances. Spawning can run game code that destroys
 * this component, hence the handle checks.
 */
#include "play/EnemySpawnerStepManager.h"

#include <algorithm>
#include <string>

#include "enemies/EnemyArg.h"
#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/timers/Delayer.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/loop/Engine.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/scenes/SceneManager.h"
#include "play/ChapterWaveFormation.h"
#include "play/EnemyData.h"
#include "play/GameParameters.h"
#include "pooling/PoolingManager.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::Listener;
using Orbek::Strondel::ChapterWaveFormation;
using Orbek::Strondel::EnemyArg;
using Orbek::Strondel::EnemyBase;
using Orbek::Strondel::StepData;

void EnemySpawnerStepManager::OnSceneLoadComplete() {
    registered = true;
    if (EventManager* bus = MainManager::ExistingBus()) {
        bus->Register(EventTypes::OnEnemyDeath, Listener::Of<&EnemySpawnerStepManager::OnEnemyDeath>(this), true);
    }
}

ChapterWaveFormation* EnemySpawnerStepManager::CurrentChapterWaveFormation() const {
    Orbek::Strondel::ChapterSet* set = _Chapterset.Get();
    if (!set || set->TheList.empty()) return nullptr;
    // Past the last chapter the last one repeats: level 7 with 5 chapters reads index 4.
    const int index = std::clamp(GameParameters::PlayerLevel(), 0, static_cast<int>(set->TheList.size()) - 1);
    return set->TheList[static_cast<std::size_t>(index)].Get();
}

void EnemySpawnerStepManager::StartWave(OnWaveComplete onWaveComplete) {
    platform::Log::Info("Start Wave ");
    // Reset before spawning, so that deaths during the first step count for the new wave. A
    // survivor of the previous wave drops out of the list, but its death still raises Wavekill.
    Wavekill = 0;
    WaveEnemies.clear();
    thisWaveFinished = false;
    // An empty callback keeps the one from the previous call.
    if (onWaveComplete) waweComplete = std::move(onWaveComplete);
    ExcecuteStep();
    // Must follow ExcecuteStep: the total comes from CurrentWaweInfo, which getNextStep fills in.
    UpdateBar();
}

bool EnemySpawnerStepManager::getNextStep(StepData& out) {
    ChapterWaveFormation* chapter = CurrentChapterWaveFormation();
    // A used-up wave stays current until OnEnemyDeath clears it, so no step of the next wave can
    // start before then.
    if (!CurrentWaweInfo && chapter && chapter->NextExists()) {
        CurrentWaweInfo = chapter->GetNext();
        // The cursor lives in the wave asset, so a wave that was run before has to be rewound.
        if (Orbek::Strondel::WaveInfo* wave = CurrentWaweInfo.Get()) wave->Reset();
    }
    Orbek::Strondel::WaveInfo* wave = CurrentWaweInfo.Get();
    if (!wave || !wave->NextExists()) return false;
    out = wave->GetNext();
    return true;
}

std::int32_t EnemySpawnerStepManager::totalNumberOfWave() const {
    const Orbek::Strondel::WaveInfo* wave = CurrentWaweInfo.Get();
    if (!wave) return 0;
    std::int32_t total = 0;
    // Includes steps not yet spawned: counts of 4, 6 and 5 give 15 from the start.
    for (const StepData& step : wave->TheList) total += step.count;
    return total;
}

glm::vec3 EnemySpawnerStepManager::getSpawnPos() {
    const int a = platform::Random::Range(0, 2);
    const int b = platform::Random::Range(0, 2);
    const float sign = b == 0 ? -1.0f : 1.0f;
    // a picks the axis and b the side. With Limits (20, 10) and SpawnInset 2, a = 1 and b = 0 give
    // z from -10 to -8 and x from -20 to 20; Limits.y is the extent on z.
    if (a == 1) {
        SpawnPos.z = sign * platform::Random::Range(Limits.y - SpawnInset, Limits.y);
        SpawnPos.x = platform::Random::Range(-Limits.x, Limits.x);
    } else {
        SpawnPos.x = sign * platform::Random::Range(Limits.x - SpawnInset, Limits.x);
        SpawnPos.z = platform::Random::Range(-Limits.y, Limits.y);
    }
    return SpawnPos;
}

void EnemySpawnerStepManager::AddEnemyToWave(EnemyBase* enemy) {
    if (enemy) WaveEnemies.emplace_back(enemy);
}

void EnemySpawnerStepManager::ExcecuteStep() {
    // A spawner destroyed by what it spawned (its enemies' set-up, their enabling) spawns no more.
    const platform::Handle<EnemySpawnerStepManager> self(this);
    // Steps without a delay follow each other in this loop; a step with one leaves it, and the
    // timer calls the method again.
    for (;;) {
        if (!self) return;
        if (!BaseObject) {
            BaseObject = platform::Engine::Require().scenes().FindWithTag("GiantBase");
            platform::Log::Info("Null base recovered by FindObjectOfTag(EnemySpawnerStepManager)");
        }
        StepData step;
        hasCurrentStep = getNextStep(step);
        if (!hasCurrentStep) return;
        CurrentStepData = step;
        // With GroupSpawn the whole step shares this point; otherwise a new one is drawn after
        // each enemy.
        getSpawnPos();
        MainManager* main = MainManager::Existing();
        Orbek::Managers::PoolingManager* pools = main ? main->PoolingManager() : nullptr;
        for (std::int32_t i = 0; i < step.count && pools; ++i) {
            platform::SceneObject* shell = pools->GetGameObjectById(BasicEnemyPool).Get();
            EnemyBase* enemy = shell ? shell->GetComponent<EnemyBase>() : nullptr;
            if (!enemy) continue;
            EnemyBaseTemp = shell;
            // Set and SetActive may each remove the enemy or this spawner, so both are looked up
            // again after the calls.
            const platform::Handle<EnemyBase> kept(enemy);
            enemy->Set(step._EnemyData.Get(), BaseObject.Get(), SpawnPos);
            if (!self) return;
            enemy = kept.Get();
            // An enemy removed during Set is neither activated nor listed.
            const bool placed = enemy && !enemy->RemovedDuringSet();
            if (placed) enemy->gameObject().SetActive(true);
            if (!self) return;
            ++currentTotal;
            if (!step.GroupSpawn) getSpawnPos();
            if (placed) AddEnemyToWave(kept.Get());
        }
        if (step.delayAfter != 0.0f) {
            // The callback holds a raw this, so a pending timer must not outlive the component;
            // CancelTimers stops it through the ids in delayers.
            Orbek::Utility::Delayer::Delay(
                *this, step.delayAfter,
                [this] {
                    hasCurrentStep = false;
                    ExcecuteStep();
                },
                &delayers);
            return;
        }
        hasCurrentStep = false;
    }
}

void EnemySpawnerStepManager::UpdateBar() {
    // One record is reused for all updates, so a listener has to copy what it wants to keep, as
    // BarUpdater does.
    if (!pargs) pargs = std::make_unique<ProgressUpdateArgs>();
    const std::int32_t total = totalNumberOfWave();
    // 6 kills of 15 give 0.4; with no current wave the total is 0 and the division is skipped.
    pargs->percent = total > 0 ? static_cast<float>(Wavekill) / static_cast<float>(total) : 0.0f;
    GameParameters* params = GameParameters::TryInstance();
    ChapterWaveFormation* chapter = params ? params->CurrentChapter() : nullptr;
    // The level is not clamped here: level 7 reads "Chapter 8" even when the last of 5 chapters is
    // being repeated.
    pargs->Text = "Chapter " + std::to_string(static_cast<long long>(GameParameters::PlayerLevel()) + 1) + " Wave " +
                  std::to_string(chapter ? chapter->Index + 1 : 0);
    if (EventManager* bus = MainManager::ExistingBus()) bus->InvokeEvent(EventTypes::OnChapterBarUpdate, pargs.get());
}

void EnemySpawnerStepManager::OnEnemyDeath(EventArgs* Args) {
    auto* death = dynamic_cast<EnemyArg*>(Args);
    if (!death) {
        platform::Log::Warning("EnemySpawnerStepManager: a death without an EnemyArg is ignored");
        return;
    }
    ++Wavekill;
    if (GameParameters* params = GameParameters::TryInstance()) ++params->STORE_EnemyKills;
    const auto it = std::find(WaveEnemies.begin(), WaveEnemies.end(), death->Enemy);
    if (it != WaveEnemies.end()) WaveEnemies.erase(it);
    // With a total of 15 this can hold from the 14th kill, provided at most one listed enemy is
    // left.
    thisWaveFinished = WaveEnemies.size() <= 1 && totalNumberOfWave() - Wavekill < 2;
    Orbek::Strondel::WaveInfo* wave = CurrentWaweInfo.Get();
    // After the wave has been closed, the last straggler's death ends here and cannot report it a
    // second time.
    if (!wave) return;
    // IterationEnd keeps the wave open while it still has steps to draw.
    if (wave->IterationEnd() && thisWaveFinished) {
        // Cleared before the callback, because getNextStep takes a new wave only when this is
        // empty.
        CurrentWaweInfo = {};
        if (waweComplete) {
            // Called through a copy, since the callback may call StartWave and replace
            // waweComplete while it runs.
            OnWaveComplete call = waweComplete;
            call();
        }
    }
    UpdateBar();
}

void EnemySpawnerStepManager::killAll() {
    // A copy: each death changes the list.
    const auto enemies = WaveEnemies;
    for (auto it = enemies.rbegin(); it != enemies.rend(); ++it) {
        // Resolved one at a time, as an earlier death may have removed this enemy.
        if (EnemyBase* enemy = it->Get()) enemy->GetDamage(1000.0f);
    }
}

// Cancelling between two steps leaves the rest of the wave unspawned until ExcecuteStep is called
// again. A second call finds the list empty and does nothing.
void EnemySpawnerStepManager::CancelTimers() {
    for (std::int32_t id : delayers) Orbek::Utility::Delayer::CancelDelay(id);
    delayers.clear();
}

void EnemySpawnerStepManager::OnDisable() { CancelTimers(); }
void EnemySpawnerStepManager::OnDestroy() { CancelTimers(); }

// Only set-up values are registered; the counters, the enemy list and the timers are run-time
// state.
STRONDEL_REGISTER(EnemySpawnerStepManager, "EnemySpawnerStepManager", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("BaseObject", &EnemySpawnerStepManager::BaseObject)
    .Field("_Chapterset", &EnemySpawnerStepManager::_Chapterset)
    .Field("BasicEnemyPool", &EnemySpawnerStepManager::BasicEnemyPool)
    .Field("Limits", &EnemySpawnerStepManager::Limits)
    .Field("SpawnInset", &EnemySpawnerStepManager::SpawnInset)
    .Method("killAll", &EnemySpawnerStepManager::killAll);
