/*
 * Turns LevelStart and OnEnemyDeath events into a chain of waves: doFirstStart schedules begin,
 * begin hands the wave's steps to StepExecutor components, and those report back through
 * StepExecuted. A wave counts as cleared when Steps and Enemies are both empty, which is tested
 * when a step reports and when a death arrives. CheckNextWave then schedules begin again or
 * DoBoss. OnSceneLoadComplete has to run before LevelStart is raised, since it registers the
 * listeners.
 */
#include "play/WaveExecutor.h"

#include <algorithm>
#include <string>

#include "enemies/BossBase.h"
#include "enemies/EnemyBase.h"
#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/timers/Delayer.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/loop/Engine.h"
#include "platform/objects/Report.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/BossSummon.h"
#include "play/ChapterWaveFormation.h"
#include "play/GameParameters.h"
#include "play/InGameManager.h"
#include "play/SpawnPosAroundPlayer.h"
#include "play/StepExecutor.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::Listener;
using Orbek::Strondel::ChapterWaveFormation;
using Orbek::Strondel::EnemyArg;
using Orbek::Strondel::EnemyBase;
using Orbek::Strondel::InGameManager;
using Orbek::Strondel::StepData;

namespace {

InGameManager* IGM() {
    MainManager* main = MainManager::Existing();
    return main ? main->IGM.Get() : nullptr;
}

}  // namespace

void WaveExecutor::OnSceneLoadComplete() {
    if (EventManager* bus = MainManager::ExistingBus()) {
        bus->Register(EventTypes::OnEnemyDeath, Listener::Of<&WaveExecutor::removeEnemy>(this));
        bus->Register(EventTypes::LevelStart, Listener::Of<&WaveExecutor::doFirstStart>(this));
    } else {
        platform::ReportAbout(*this, platform::LogLevel::Error, "no event manager to listen to");
    }
    // The level's own chapter and number, fixed now: a win advances the stored level at once, and a
    // wave announced before it still starts behind the win panel with this level's data.
    levelChapter_ = CurrentChapterWaveFormation();
    levelIndex_ = GameParameters::PlayerLevel();
    if (ChapterWaveFormation* chapter = levelChapter_.Get()) chapter->Reset();
}

ChapterWaveFormation* WaveExecutor::LevelChapter() const {
    if (ChapterWaveFormation* chapter = levelChapter_.Get()) return chapter;
    return CurrentChapterWaveFormation();
}

void WaveExecutor::OnDisable() {
    if (EventManager* bus = MainManager::ExistingBus()) {
        bus->Unregister(EventTypes::OnEnemyDeath, Listener::Of<&WaveExecutor::removeEnemy>(this));
        bus->Unregister(EventTypes::LevelStart, Listener::Of<&WaveExecutor::doFirstStart>(this));
    }
}

ChapterWaveFormation* WaveExecutor::CurrentChapterWaveFormation() const {
    GameParameters* params = GameParameters::TryInstance();
    return params ? params->CurrentChapter() : nullptr;
}

void WaveExecutor::Raise(int eventType, EventArgs* args) {
    if (EventManager* bus = MainManager::ExistingBus()) bus->InvokeEvent(static_cast<EventTypes>(eventType), args);
}

// The 3 s match the panel's first countdown, three steps of one second. The kill count in
// GameParameters is cleared here and not in begin, because it runs across the level's waves while
// waveKills restarts with each.
void WaveExecutor::doFirstStart(EventArgs*) {
    if (InGameManager* igm = IGM()) igm->waveExecutor = this;
    if (GameParameters* params = GameParameters::TryInstance()) params->STORE_EnemyKills = 0;
    platform::Log::Info("Oh Noooo very first");
    Raise(static_cast<int>(EventTypes::NewWaveAlert), nullptr);
    Orbek::Utility::Delayer::Delay(*this, 3.0f, [this] { begin(); });
}

// The step is listed in Steps before it starts, so the wave cannot pass as cleared while the step
// still has enemies to spawn, even if those already out are dead. Returns null, with nothing
// listed, when the component could not be added.
StepExecutor* WaveExecutor::AddStep(const StepData& step, float delay, bool endgame) {
    platform::Handle<StepExecutor> added = gameObject().AddComponent<StepExecutor>();
    StepExecutor* executor = added.Get();
    if (!executor) return nullptr;
    Steps.push_back(added);
    executor->TargetBase = TargetBase;
    executor->waveExecutor = this;
    InGameManager* igm = IGM();
    executor->spawnPosGet = igm ? igm->spawnPosAroundPlayer : platform::Handle<SpawnPosAroundPlayer>();
    executor->StartSpawn(delay, step, endgame);
    return executor;
}

void WaveExecutor::begin() {
    waveKills = 0;
    TotalEnemiesInWave = 0;
    ChapterWaveFormation* chapter = LevelChapter();
    waveInfo = chapter ? chapter->GetNext() : platform::Handle<Orbek::Strondel::WaveInfo>();
    Enemies.clear();
    Steps.clear();
    Orbek::Strondel::WaveInfo* wave = waveInfo.Get();
    if (!wave) {
        platform::ReportAbout(*this, platform::LogLevel::Error, "no wave to start");
        return;
    }
    // A copy: a step's start may run callbacks that touch the wave asset.
    const std::vector<StepData> steps = wave->TheList;
    ++WavesStarted;
    float delay = 0.0f;
    // The steps are all started in this one pass and do their waiting themselves. With counts 10
    // and 5 and a delayAfter of 4 on the first, they get the delays 0 and 4 and the wave totals
    // 15; the last step's delayAfter has no effect.
    for (const StepData& step : steps) {
        TotalEnemiesInWave += step.count;
        AddStep(step, delay, false);
        delay += step.delayAfter;
    }
    UpdateBar();
}

void WaveExecutor::AddEnemy(EnemyBase* enemy) {
    if (enemy) Enemies.emplace_back(enemy);
}

// The step leaves Steps before the clearance test, otherwise the last step would hold up its own
// wave. The caller must count itself as gone once this returns.
void WaveExecutor::StepExecuted(StepExecutor* ExecutedStep) {
    if (!ExecutedStep) return;
    const platform::Handle<StepExecutor> done(ExecutedStep);
    Steps.erase(std::remove(Steps.begin(), Steps.end(), done), Steps.end());
    ExecutedStep->SetEnabled(false);
    platform::Engine::Require().Destroy(*ExecutedStep);
    // A wave whose enemies all died before its last step ended has no death left to move it on.
    if (!finished && Steps.empty() && Enemies.empty()) CheckNextWave();
}

// Counts a death once: the first announcement takes the enemy off the list, and a repeat, or an
// enemy not on the list, returns without touching the counters or the bar.
void WaveExecutor::removeEnemy(EventArgs* arg) {
    if (finished) return;
    auto* death = dynamic_cast<EnemyArg*>(arg);
    if (death) {
        enemyArg = *death;
        const auto it = std::find(Enemies.begin(), Enemies.end(), death->Enemy);
        if (it == Enemies.end()) return;
        Enemies.erase(it);
        ++waveKills;
        if (GameParameters* params = GameParameters::TryInstance()) ++params->STORE_EnemyKills;
    } else {
        enemyArg.reset();
    }
    if (Steps.empty() && Enemies.empty()) CheckNextWave();
    // CheckNextWave leaves begin for later, so the bar still shows the wave just cleared: after 15
    // of 15 kills it reads 1.
    UpdateBar();
}

// Once bossSpawned is set, further clearances are counted but start nothing. An ordinary wave is
// announced with a null argument, which tells the panel that no boss is coming.
void WaveExecutor::CheckNextWave() {
    ++WavesCleared;
    if (BossStateTriggered) {
        if (bossSpawned) return;
        Raise(static_cast<int>(EventTypes::NewWaveAlert), &bossAlert_);
        Orbek::Utility::Delayer::Delay(*this, 3.0f, [this] { DoBoss(); });
        return;
    }
    platform::Log::Info("Oh Noooo");
    Raise(static_cast<int>(EventTypes::NewWaveAlert), nullptr);
    Orbek::Utility::Delayer::Delay(*this, 6.0f, [this] { begin(); });
}

// percent is a fraction: 3 kills of 12 give 0.25. A total of 0 cannot be divided by, so the bar
// reads 0 then, and this is logged once per executor. The argument object is refilled for each
// event, so a listener that wants to keep the values must copy them.
void WaveExecutor::UpdateBar() {
    if (!progressArgument) progressArgument = std::make_unique<ProgressUpdateArgs>();
    if (TotalEnemiesInWave > 0) {
        progressArgument->percent = static_cast<float>(waveKills) / static_cast<float>(TotalEnemiesInWave);
    } else {
        progressArgument->percent = 0.0f;
        if (!reportedNoBarDivisor_) {
            reportedNoBarDivisor_ = true;
            platform::Log::Info("WaveExecutor " + gameObject().GetName() + ": a wave without enemies; the bar reads 0");
        }
    }
    ChapterWaveFormation* chapter = LevelChapter();
    // Level and wave indices count from 0, the text from 1: level 2 with Index 0 reads "Chapter 3
    // Wave 1". Without a chapter the wave number is 0.
    const long long level = levelChapter_ ? levelIndex_ : GameParameters::PlayerLevel();
    progressArgument->Text =
        "Chapter " + std::to_string(level + 1) + " Wave " + std::to_string(chapter ? chapter->Index + 1 : 0);
    Raise(static_cast<int>(EventTypes::OnChapterBarUpdate), progressArgument.get());
}

// Creating and waking the boss may run code that destroys this executor, so self is tested after
// each before a member is touched again. The boss is placed before it wakes, or stays where it was
// created when there is no pose. Setting finished makes removeEnemy ignore later deaths.
void WaveExecutor::DoBoss() {
    if (bossSpawned) return;
    const platform::Handle<WaveExecutor> self(this);
    Orbek::Strondel::BossBase* bossBase = BossSummon::Create(*this, LevelChapter(), bossSpawned, BossInstance);
    if (!self || !bossBase) return;
    const platform::Handle<Orbek::Strondel::BossBase> handle(bossBase);
    InGameManager* igm = IGM();
    SpawnPosAroundPlayer* spawns = igm ? igm->spawnPosAroundPlayer.Get() : nullptr;
    platform::Transform* at = spawns ? spawns->GetAccuratePose() : nullptr;
    if (at) handle->transform().SetPosition(at->position());
    BossSummon::Wake(handle, TargetBase.Get());
    if (!self) return;
    igm = IGM();
    if (igm) igm->BossSpawned(BossInstance.Get());
    finished = true;
}

// Goes through AddStep like a wave's own steps, so clearance also waits until this step has
// reported.
void WaveExecutor::SpawnManual() {
    if (ManualSpawn.count <= 0 || !ManualSpawn._EnemyData) return;
    AddStep(ManualSpawn, 0.0f, true);
}

// Gives back the caller when no enemy is listed or the one drawn has gone, so callers must be
// ready to receive their own object.
platform::SceneObject* WaveExecutor::GetRandomEnemy(platform::SceneObject* caller) const {
    if (Enemies.empty()) return caller;
    EnemyBase* enemy =
        Enemies[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(Enemies.size())))].Get();
    return enemy ? &enemy->gameObject() : caller;
}

STRONDEL_REGISTER(WaveExecutor, "WaveExecutor", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("TargetBase", &WaveExecutor::TargetBase)
    .Field("ManualSpawn", &WaveExecutor::ManualSpawn)
    .Field("BossStateTriggered", &WaveExecutor::BossStateTriggered)
    .Method("begin", &WaveExecutor::begin)
    .Method("SpawnManual", &WaveExecutor::SpawnManual)
    .Method("DoBoss", &WaveExecutor::DoBoss);
