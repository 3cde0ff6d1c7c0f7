/*
 * Plays short levels against the wave executor and checks when waves and the boss are announced,
 * when they begin, and which deaths count. The fixture writes small JSON content, loads it into a
 * world with pools, a navigation mesh, a player and three spawn points, and listens for wave
 * alerts and chapter bars. A test fills the waves with steps, starts the level, moves the clock,
 * kills enemies and then compares counts. A wave is over when its enemies are dead and its steps
 * have finished, and that brings the next announcement. The later tests use the same fixture for
 * the alternative spawner, door spawns and faulty boss templates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "enemies/BossBase.h"
#include "enemies/EnemyArg.h"
#include "enemies/EnemyBase.h"
#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "play/ChapterSet.h"
#include "play/ChapterWaveFormation.h"
#include "play/EnemyData.h"
#include "play/EnemySpawnerStepManager.h"
#include "play/EnemySpawnerWaveManager.h"
#include "play/GameParameters.h"
#include "play/InGameManager.h"
#include "play/ProgressUpdateArgs.h"
#include "play/SpawnPosAroundPlayer.h"
#include "play/StepExecutor.h"
#include "play/WaveExecutor.h"
#include "play/WaveInfo.h"
#include "play/WaveWarningArgs.h"
#include "pooling/PoolingManager.h"
#include "pooling/ScriptablePooling.h"
#include "support/TempContent.h"
#include "support/TestLevel.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::PoolingManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::Listener;
using Orbek::Managers::Game::QoMonoBehaviour;
using Orbek::Strondel::EnemyArg;
using Orbek::Strondel::EnemyBase;
using Orbek::Strondel::EnemyData;
using Orbek::Strondel::StepData;
using Orbek::Strondel::WaveInfo;

namespace {

// Enemy shells with their movement (for a 40 x 40 navigation mesh), models and dead pieces in the
// Currency pool, a kind with 100 health that does not walk.
void WriteContent(testsupport::TempContent& content) {
    // The shell is inactive in its template, so a pooled copy does not come to life until a
    // spawner activates it.
    content.Write("templates/Shell.json", R"({"root": {"name": "Shell", "active": false, "components": [
        {"type": "PoolElement"}, {"type": "NavMeshAgent"}, {"type": "EnemyNavMeshMove"}, {"type": "EnemyBase"}]}})");
    content.Write("templates/Model.json",
                  R"({"root": {"name": "Model", "active": false, "components": [{"type": "PoolElement"}]}})");
    // Ten objects of each pool are prepared. The test with a step of one hundred holds a hundred
    // enemies at once, so the pool has to hand out more than it was filled with.
    content.Write("assets/PoolTable.json", R"({"type": "ScriptablePooling", "fields": {"poolObjects": [
        {"objectPrefab": {"template": "Model"}, "poolName": "Currency", "objectCount": 10, "goBackOnDisable": true},
        {"objectPrefab": {"template": "Shell"}, "poolName": "EnemyBase", "objectCount": 10, "goBackOnDisable": true}]}})");
    // The references name the template's own id, so each instance is wired to its own movement and
    // attack. It carries no NavMeshAgent, unlike the calling boss below.
    content.Write("templates/Boss.json", R"({"root": {"name": "Boss", "id": "boss", "components": [
        {"type": "BossBase", "fields": {"BM": {"ref": "boss", "component": "BossMovement"},
                                        "bossAttack": {"ref": "boss", "component": "BossAttack"}}},
        {"type": "BossMovement", "fields": {"Boss": {"ref": "boss", "component": "BossBase"}}},
        {"type": "BossAttack", "fields": {"Boss": {"ref": "boss", "component": "BossBase"}}}]}})");
    // Ten Grunts per cast, within 2 units of the caster and with 8 seconds between casts. The test
    // of the late boss takes its counts and its radius from these values.
    content.Write("assets/BossCall.json", R"({"type": "BossSpawnSkill", "fields": {"Spawn": {"asset": "Grunt"},
        "BasicEnemyPoolID": "EnemyBase", "spawnCount": 10, "spawnRange": 2, "cooldown": 8}})");
    // The agent is disabled in the template, so finding it enabled later proves that setting the
    // boss up switched it on.
    content.Write("templates/CallingBoss.json", R"({"root": {"name": "CallingBoss", "id": "boss", "components": [
        {"type": "BossBase", "fields": {"BM": {"ref": "boss", "component": "BossMovement"},
                                        "bossAttack": {"ref": "boss", "component": "BossAttack"}}},
        {"type": "BossMovement", "fields": {"Boss": {"ref": "boss", "component": "BossBase"},
                                            "agent": {"ref": "boss", "component": "NavMeshAgent"}}},
        {"type": "NavMeshAgent", "enabled": false},
        {"type": "BossAttack", "fields": {"Boss": {"ref": "boss", "component": "BossBase"},
                                          "SkillList": [{"asset": "BossCall"}]}}]}})");
    // Has no BossBase, for the test of a boss template that cannot serve as one.
    content.Write("templates/Statue.json", R"({"root": {"name": "Statue"}})");
    // One entry per list is enough for these tests. With speed 0 the enemies stay where they
    // appear, and one hit of 1000 is well above their 100 health.
    content.Write("assets/Grunt.json",
                  R"({"type": "EnemyData", "fields": {"EnemyModel": "Currency", "DeadModel": "Currency",
        "HealtByGameLevel": [100], "DamageByGameLevel": [0], "SpeedByGameLevel": [0]}})");
}

// Keeps what was announced and shown in the order it arrived, so tests can compare the whole
// sequence or look at the latest entry.
struct Heard {
    std::vector<bool> alerts;  // BossWarning of each NewWaveAlert (false without argument)
    std::vector<float> bars;
    std::vector<std::string> barTexts;
    void Alert(EventArgs* args) {
        auto* w = dynamic_cast<WaveWarningArgs*>(args);
        // The first test on w makes a missing or foreign record count as an ordinary wave and
        // avoids reading through null.
        alerts.push_back(w && w->BossWarning);
    }
    void Bar(EventArgs* args) {
        auto* p = dynamic_cast<ProgressUpdateArgs*>(args);
        // A record of the wrong type is stored as -1 and "?", values no real bar should have, so
        // that it stands out.
        bars.push_back(p ? p->percent : -1.0f);
        barTexts.push_back(p ? p->Text : "?");
    }
};

// The level is built but not started by the constructor, so a test can still change waves, spawn
// points and the boss. Waves that a test leaves alone have no steps.
struct WaveExecutorTest : ::testing::Test {
    WaveExecutorTest() {
        // The files have to exist before LoadOrThrow reads them; the kind and the pools are taken
        // from the loaded library afterwards.
        WriteContent(content);
        world = std::make_unique<testsupport::TestWorld>();
        content.LoadOrThrow();
        kind = content.library().GetAsset<EnemyData>("Grunt");
        for (auto& wave : waves) chapter.TheList.emplace_back(&wave);
        chapters.TheList.emplace_back(&chapter);
        params._Chapterset = &chapters;
        params.BasicEnemyBase = PoolID::EnemyBase;

        // The main manager comes before the listeners, which need its event manager, and before
        // the pooling manager, which is handed to it.
        main = &testsupport::MakeMainManager(*world);
        bus = main->eventManager.get();
        bus->Register(EventTypes::NewWaveAlert, Listener::Of<&Heard::Alert>(&heard));
        bus->Register(EventTypes::OnChapterBarUpdate, Listener::Of<&Heard::Bar>(&heard));
        testsupport::MakePoolingManager(*world, content, *main);

        // Centred on the origin, so the mesh ends at 20 units on either side. Points at 25 or 50
        // in the tests are therefore off it.
        world->Make("Ground").AddComponent<platform::NavMeshSurface>()->size = glm::vec3(40.0f, 0.0f, 40.0f);
        player = &world->Make("Player");
        player->SetTag("Player");
        igm = &world->MakeWith<Orbek::Strondel::InGameManager>("InGameManager");
        igm->priorityLevel = -10;
        spawns = &world->MakeWith<SpawnPosAroundPlayer>("Spawns");
        // All three lie 8 units from the origin, which the boss test uses to recognise a spawn
        // point by its distance.
        for (const glm::vec3& at : {glm::vec3(8, 0, 0), glm::vec3(-8, 0, 0), glm::vec3(0, 0, 8)}) {
            platform::SceneObject& point = world->Make("Point");
            point.transform().SetPosition(at);
            spawns->SpawnPoses.emplace_back(&point.transform());
        }
        executor = &world->MakeWith<WaveExecutor>("WaveExecutor");
        executor->TargetBase = player;
    }

    // The index is not checked and must be 0 to 2, the size of the waves array.
    void Wave(int index, std::vector<StepData> steps) { waves[index].TheList = std::move(steps); }
    // The delay is the time between this step's start and the next one's. With group set, enemies
    // come three per wait instead of singly.
    StepData Step(int count, float delayAfter = 0.0f, bool group = false) {
        StepData s;
        s._EnemyData = kind;
        s.count = count;
        s.delayAfter = delayAfter;
        s.GroupSpawn = group;
        return s;
    }
    // Times in the tests are counted from this call: the first wave is announced here and begins
    // three seconds later.
    void StartLevel() {
        QoMonoBehaviour::Initialize();
        bus->InvokeEvent(EventTypes::LevelStart, nullptr);
    }
    // Takes the enemy at the front every time, which works because a death removes it from the
    // list before GetDamage returns. A failed ASSERT leaves this helper, not the test that called
    // it.
    void Kill(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_FALSE(executor->Enemies.empty());
            EnemyBase* e = executor->Enemies.front().Get();
            ASSERT_NE(e, nullptr);
            e->GetDamage(1000.0f);
        }
    }
    // The loop ends because the executor drops an enemy from its list as soon as it dies.
    void KillAll() {
        while (!executor->Enemies.empty()) Kill(1);
    }

    testsupport::TempContent content;
    WaveInfo waves[3];
    Orbek::Strondel::ChapterWaveFormation chapter;
    Orbek::Strondel::ChapterSet chapters;
    GameParameters params;
    Heard heard;
    // Declared after the content, waves, chapters and parameters, so it is destroyed before them;
    // the objects in the world point to those.
    std::unique_ptr<testsupport::TestWorld> world;
    EnemyData* kind = nullptr;
    MainManager* main = nullptr;
    EventManager* bus = nullptr;
    platform::SceneObject* player = nullptr;
    Orbek::Strondel::InGameManager* igm = nullptr;
    SpawnPosAroundPlayer* spawns = nullptr;
    WaveExecutor* executor = nullptr;
};

}  // namespace

TEST_F(WaveExecutorTest, TheFirstWaveIsAnnouncedAndStartsThreeSecondsLater) {
    Wave(0, {Step(2)});
    StartLevel();
    EXPECT_EQ(heard.alerts, std::vector<bool>{false});
    EXPECT_TRUE(world->logs().Contains("Oh Noooo very first"));
    EXPECT_EQ(igm->waveExecutor.Get(), executor);
    world->Advance(2.9);
    // An index of -1 means that no wave has begun yet; the first one moves it to 0.
    EXPECT_EQ(chapter.Index, -1);
    world->Advance(0.2);
    EXPECT_EQ(chapter.Index, 0);
    world->Advance(1.5);
    EXPECT_EQ(executor->Enemies.size(), 2u);
    EXPECT_TRUE(executor->Steps.empty()) << "the step ended about a second after it began";
}

TEST_F(WaveExecutorTest, TwoStepsCountEightTheSecondBeginsTwoSecondsLaterAndFourKillsReadHalf) {
    Wave(0, {Step(5, 2.0f), Step(3)});
    StartLevel();
    world->Advance(3.0);
    // The total covers both steps from the wave's start, so the bar does not jump back when the
    // second step begins to spawn.
    EXPECT_EQ(executor->TotalEnemiesInWave, 8);
    world->Advance(1.5);
    EXPECT_EQ(executor->Enemies.size(), 5u) << "the second step still waits";
    world->Advance(1.0);
    EXPECT_GE(executor->Enemies.size(), 6u);
    world->Advance(1.0);
    EXPECT_EQ(executor->Enemies.size(), 8u);
    Kill(4);
    EXPECT_FLOAT_EQ(heard.bars.back(), 0.5f);
    EXPECT_EQ(heard.barTexts.back(), "Chapter 1 Wave 1");
    EXPECT_EQ(params.STORE_EnemyKills, 4);
}

TEST_F(WaveExecutorTest, AStepOfOneHundredSpawnsThreePerWaitAndTheLastWithoutAWait) {
    Wave(0, {Step(100, 0.0f, true)});
    StartLevel();
    world->Advance(3.0);
    std::vector<std::size_t> batches;
    std::size_t before = 0;
    // One frame at a time, so that batches from different waits are not added together. The limit
    // of 120 frames ends the loop if the spawning stalls.
    for (int f = 0; f < 120 && before < 100; ++f) {
        world->Step();
        const std::size_t now = executor->Enemies.size();
        if (now != before) batches.push_back(now - before);
        before = now;
    }
    ASSERT_EQ(before, 100u);
    // 33 waits of 3 make 99, and one enemy remains for the last batch.
    std::vector<std::size_t> want(33, 3);
    want.push_back(1);
    EXPECT_EQ(batches, want) << "33 waits of 3, and the hundredth right after the last wait";
}

TEST_F(WaveExecutorTest, AStepOfOneSpawnsItsEnemyAndFinishesOneSecondLater) {
    Wave(0, {Step(1)});
    StartLevel();
    world->Advance(3.0);
    world->Step(2);
    EXPECT_EQ(executor->Enemies.size(), 1u);
    EXPECT_EQ(executor->Steps.size(), 1u);
    // A copy of the handle is kept because the executor removes its own entry when the step
    // finishes; the copy can still show whether the component was destroyed.
    const platform::Handle<StepExecutor> step = executor->Steps.front();
    world->Advance(0.9);
    EXPECT_EQ(executor->Steps.size(), 1u);
    world->Advance(0.2);
    EXPECT_TRUE(executor->Steps.empty());
    // The step leaves the list first and its component is gone a frame later, so one more frame is
    // needed before looking.
    world->Step(1);
    EXPECT_EQ(step.Get(), nullptr) << "a finished step's executor is destroyed, not left on the wave's object";
    EXPECT_EQ(executor->gameObject().GetComponent<StepExecutor>(), nullptr);
}

TEST_F(WaveExecutorTest, ClearingWaveTwoSaysOhNooooAnnouncesAndStartsWaveThreeSixSecondsLater) {
    Wave(0, {Step(2)});
    Wave(1, {Step(2)});
    Wave(2, {Step(3)});
    StartLevel();
    // At 4.5 s the first wave is out and its step has finished, so killing its enemies clears it
    // at once. The second wave begins six seconds later, at 10.5 s.
    world->Advance(4.5);
    KillAll();
    world->Advance(6.5);
    ASSERT_EQ(chapter.Index, 1);
    // Gives the second wave's step time to spawn both enemies and finish; otherwise the clearing
    // would wait for the step and shift the six seconds measured below.
    world->Advance(1.5);
    world->logs().Clear();
    // The alerts of waves one and two are dropped, so the single false that follows belongs to
    // wave three.
    heard.alerts.clear();
    KillAll();
    EXPECT_TRUE(world->logs().Contains("Oh Noooo"));
    EXPECT_EQ(heard.alerts, std::vector<bool>{false});
    world->Advance(5.9);
    EXPECT_EQ(chapter.Index, 1);
    world->Advance(0.2);
    EXPECT_EQ(chapter.Index, 2);
    EXPECT_EQ(executor->TotalEnemiesInWave, 3);
}

// With the switch set, the clearing of the first wave leads to the boss warning and not to wave
// two. The chapter has no boss template here, so the call is logged and the level simply stays at
// its first wave.
TEST_F(WaveExecutorTest, WithTheBossSwitchTheFirstClearedWaveCallsTheBossAndNoSecondWaveStarts) {
    executor->BossStateTriggered = true;
    Wave(0, {Step(1)});
    Wave(1, {Step(1)});
    StartLevel();
    world->Advance(4.5);
    KillAll();
    EXPECT_EQ(heard.alerts, (std::vector<bool>{false, true}));
    world->Advance(10.0);
    EXPECT_EQ(chapter.Index, 0) << "no second wave";
    EXPECT_FALSE(executor->bossSpawned) << "the chapter has no boss template: logged, not marked";
    EXPECT_TRUE(world->logs().Contains("no boss to call"));
}

// An empty enemy list is not enough to clear a wave while a step is running. The kill therefore
// brings no second alert, and the check is made again when the step's last second is over.
TEST_F(WaveExecutorTest, AWaveWhoseEnemiesDiedBeforeItsStepEndedStillMovesOn) {
    Wave(0, {Step(1)});
    Wave(1, {Step(1)});
    StartLevel();
    world->Advance(3.0);
    world->Step(2);
    Kill(1);  // the step is still in its final wait
    EXPECT_EQ(heard.alerts.size(), 1u);
    world->Advance(1.0);
    EXPECT_EQ(heard.alerts.size(), 2u) << "checked when the step finished";
    world->Advance(6.1);
    EXPECT_EQ(chapter.Index, 1);
}

// A total of 0 has to be shown as an empty bar, since there is nothing to divide by. With no enemy
// whose death could clear the wave, the end of the step has to do it.
TEST_F(WaveExecutorTest, AWaveWithoutEnemiesMovesOnAndItsBarReadsZero) {
    Wave(0, {Step(0)});
    Wave(1, {Step(1)});
    StartLevel();
    world->Advance(3.5);
    EXPECT_FLOAT_EQ(heard.bars.back(), 0.0f);
    EXPECT_EQ(heard.alerts.size(), 2u);
    world->Advance(6.0);
    EXPECT_EQ(chapter.Index, 1);
}

TEST_F(WaveExecutorTest, WithNoSpawnPointOnTheMeshItsEnemiesAreSkippedAndTheWaveMovesOn) {
    // 50 units is far outside the mesh's edge at 20, so no candidate is left and the three enemies
    // are skipped.
    for (auto& p : spawns->SpawnPoses) p->SetPosition({50.0f, 0.0f, 0.0f});
    spawns->SpawnPoses.front()->SetPosition({50.0f, 0.0f, 0.9f});
    // No candidate on the mesh: every enemy is skipped.
    Wave(0, {Step(3)});
    Wave(1, {Step(1)});
    StartLevel();
    world->Advance(5.0);
    EXPECT_TRUE(executor->Enemies.empty());
    EXPECT_EQ(chapter.Index, 0);
    EXPECT_EQ(heard.alerts.size(), 2u) << "the empty wave moved on";
}

TEST_F(WaveExecutorTest, DeathsOfEnemiesOutsideTheWaveAndAfterTheBossCountNothing) {
    Wave(0, {Step(2)});
    StartLevel();
    world->Advance(4.5);
    // This record names no enemy of the wave, so it must not raise the wave's kills.
    EnemyArg stranger;
    bus->InvokeEvent(EventTypes::OnEnemyDeath, &stranger);
    EXPECT_EQ(executor->waveKills, 0);
    // Set by hand here; a spawned boss leaves the executor in the same condition. The death of one
    // of the wave's own enemies then changes neither the wave's kills nor the stored total.
    executor->finished = true;
    Kill(1);
    EXPECT_EQ(executor->waveKills, 0);
    EXPECT_EQ(params.STORE_EnemyKills, 0);
}

TEST_F(WaveExecutorTest, OnlyCandidatesOnTheMeshAreEverChosen) {
    spawns->SpawnPoses.clear();
    // Three points on the mesh, one beyond its edge at x = 20, and one above its surface.
    std::vector<glm::vec3> at = {{0, 0, 5}, {5, 0, 0}, {-5, 0, -5}, {25, 0, 0}, {0, 3, 0}};
    for (const glm::vec3& p : at) {
        platform::SceneObject& point = world->Make("Point");
        point.transform().SetPosition(p);
        spawns->SpawnPoses.emplace_back(&point.transform());
    }
    std::vector<int> chosen(at.size(), 0);
    // With 300 draws among three valid points, the chance that an even choice misses one of them
    // is practically zero.
    for (int i = 0; i < 300; ++i) {
        platform::Transform* t = spawns->GetAccuratePose();
        ASSERT_NE(t, nullptr);
        for (std::size_t k = 0; k < at.size(); ++k) {
            if (t->position() == at[k]) ++chosen[k];
        }
    }
    EXPECT_GT(chosen[0], 0);
    EXPECT_GT(chosen[1], 0);
    EXPECT_GT(chosen[2], 0);
    EXPECT_EQ(chosen[3], 0) << "5 units beyond the mesh";
    EXPECT_EQ(chosen[4], 0) << "3 units above it";
    // POSES holds the candidates that passed the mesh test, three of the five.
    EXPECT_EQ(spawns->POSES.size(), 3u);
}

// The alternative spawner shares the fixture: the same shells, kind and mesh.

TEST_F(WaveExecutorTest, EdgeSpawnPointsLieInTheFourBandsEachAQuarterOfTheTime) {
    // Limits of 10 and 6 with an inset of 2 give strips where |x| is 8 to 10 or |z| is 4 to 6.
    auto& steps = world->MakeWith<EnemySpawnerStepManager>("Steps");
    steps.Limits = {10.0f, 6.0f};
    steps.SpawnInset = 2.0f;
    steps.SpawnPos.y = 1.5f;
    int bands[4] = {0, 0, 0, 0};  // -x, +x, -z, +z
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        const glm::vec3 p = steps.getSpawnPos();
        ASSERT_EQ(p.y, 1.5f) << "y is never changed";
        const bool xBand = std::abs(p.x) >= 8.0f && std::abs(p.x) <= 10.0f && std::abs(p.z) <= 6.0f;
        const bool zBand = std::abs(p.z) >= 4.0f && std::abs(p.z) <= 6.0f && std::abs(p.x) <= 10.0f;
        ASSERT_TRUE(xBand || zBand) << p.x << ", " << p.z;
        if (std::abs(p.x) >= 8.0f && !(std::abs(p.z) >= 4.0f)) ++bands[p.x < 0 ? 0 : 1];
        if (std::abs(p.z) >= 4.0f && !(std::abs(p.x) >= 8.0f)) ++bands[p.z < 0 ? 2 : 3];
    }
    // Points in a corner belong to two bands and are left out of the tally.
    for (int band : bands) EXPECT_GT(band, draws / 8) << "each band about a quarter";
}

// This spawner ends its wave at the total minus one: five enemies, done at the fourth death. The
// callback runs once at that moment, and the current wave is let go.
TEST_F(WaveExecutorTest, TheAlternativeSpawnerCallsAWaveOfFiveCompleteAfterItsFourthDeath) {
    Orbek::Strondel::ChapterSet own;
    own.TheList.emplace_back(&chapter);
    auto& steps = world->MakeWith<EnemySpawnerStepManager>("Steps");
    // This spawner has a chapter set field of its own, filled here with a set that shares the
    // fixture's chapter and so its waves.
    steps._Chapterset = &own;
    steps.BaseObject = player;
    steps.Limits = {8.0f, 8.0f};
    steps.SpawnInset = 1.0f;
    Wave(0, {Step(2), Step(3)});
    QoMonoBehaviour::Initialize();
    int completed = 0;
    steps.StartWave([&completed] { ++completed; });
    EXPECT_EQ(steps.WaveEnemies.size(), 5u) << "a step with no delay is followed by the next in the same call";
    EXPECT_EQ(steps.totalNumberOfWave(), 5);
    // The dead are taken out of the list, so the front is a living enemy on each turn.
    for (int i = 0; i < 3; ++i) steps.WaveEnemies.front()->GetDamage(1000.0f);
    EXPECT_EQ(completed, 0);
    steps.WaveEnemies.front()->GetDamage(1000.0f);
    EXPECT_EQ(completed, 1) << "one enemy may still be alive";
    EXPECT_TRUE(steps.thisWaveFinished);
    EXPECT_FALSE(steps.CurrentWaweInfo);
    EXPECT_EQ(steps.Wavekill, 4);
}

TEST_F(WaveExecutorTest, TheAlternativeSpawnerWaitsTheStepsDelayBeforeTheNextStep) {
    Orbek::Strondel::ChapterSet own;
    own.TheList.emplace_back(&chapter);
    auto& steps = world->MakeWith<EnemySpawnerStepManager>("Steps");
    steps._Chapterset = &own;
    steps.BaseObject = player;
    steps.Limits = {8.0f, 8.0f};
    steps.SpawnInset = 1.0f;
    Wave(0, {Step(1, 2.0f), Step(2)});
    QoMonoBehaviour::Initialize();
    // No callback is needed to start a wave. The first step's enemy is there when the call
    // returns, and the other two follow after the 2 seconds.
    steps.StartWave(nullptr);
    EXPECT_EQ(steps.WaveEnemies.size(), 1u);
    world->Advance(1.9);
    EXPECT_EQ(steps.WaveEnemies.size(), 1u);
    world->Advance(0.2);
    EXPECT_EQ(steps.WaveEnemies.size(), 3u);
}

TEST_F(WaveExecutorTest, TheClosingSpawnAppearsAtTheDoorsAndJoinsTheWaveWithoutRaisingItsTotal) {
    // The doors lie at z = 12, well away from the ordinary spawn points, so a position shows which
    // kind of point was used.
    std::vector<glm::vec3> doors = {{-6, 0, 12}, {6, 0, 12}};
    for (const glm::vec3& at : doors) {
        platform::SceneObject& door = world->Make("Door");
        door.transform().SetPosition(at);
        spawns->DoorPose.emplace_back(&door.transform());
    }
    executor->ManualSpawn = Step(4);
    Wave(0, {Step(1)});
    StartLevel();
    world->Advance(3.5);
    ASSERT_EQ(executor->Enemies.size(), 1u);
    executor->SpawnManual();
    world->Advance(1.5);
    ASSERT_EQ(executor->Enemies.size(), 5u);
    // Four more enemies are in the list, but the total that the bar divides by is still that of
    // the wave's own step.
    EXPECT_EQ(executor->TotalEnemiesInWave, 1);
    // Starts at 1 because the first entry is the wave's own enemy, which came from an ordinary
    // spawn point. The 0.6 allows for a small offset from the door.
    for (std::size_t i = 1; i < executor->Enemies.size(); ++i) {
        const glm::vec3 at = executor->Enemies[i]->transform().position();
        const bool atADoor = glm::distance(at, doors[0]) < 0.6f || glm::distance(at, doors[1]) < 0.6f;
        EXPECT_TRUE(atADoor) << at.x << ", " << at.z;
    }
}

TEST_F(WaveExecutorTest, TheBossComesThreeSecondsAfterItsAnnouncementOnceAndDeathsThenCountNothing) {
    executor->BossStateTriggered = true;
    chapter.LevelBoss = content.library().FindTemplate("Boss");
    Wave(0, {Step(2)});
    Wave(1, {Step(1)});
    StartLevel();
    world->Advance(4.5);
    Kill(1);
    EXPECT_EQ(heard.alerts, std::vector<bool>{false}) << "one enemy still alive";
    Kill(1);
    EXPECT_EQ(heard.alerts, (std::vector<bool>{false, true}));
    // 2.9 s after the warning there is still no boss; 0.2 s more passes the three seconds.
    world->Advance(2.9);
    EXPECT_FALSE(executor->bossSpawned);
    world->Advance(0.2);
    ASSERT_TRUE(executor->bossSpawned);
    platform::SceneObject* boss = executor->BossInstance.Get();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(igm->Boss.Get(), boss);
    EXPECT_TRUE(igm->BossTime);
    EXPECT_TRUE(executor->finished);
    const glm::vec3 at = boss->transform().position();
    EXPECT_NEAR(glm::length(glm::vec2(at.x, at.z)), 8.0f, 1e-4f) << "at one of the spawn points";
    // A second call must not make another boss, so the instance has to be the same as before.
    executor->DoBoss();
    EXPECT_EQ(executor->BossInstance.Get(), boss) << "once per level";
    const int kills = params.STORE_EnemyKills;
    // With the boss out, a death adds nothing to the stored kills and cannot start another wave.
    EnemyArg late;
    bus->InvokeEvent(EventTypes::OnEnemyDeath, &late);
    EXPECT_EQ(params.STORE_EnemyKills, kills);
    world->Advance(10.0);
    EXPECT_EQ(chapter.Index, 0) << "no second wave";
    EXPECT_EQ(heard.alerts.size(), 2u);
}

// The enemies die while they are being set up, before they are added to the list. The executor
// therefore hears three deaths that are not its own, and neither its kills nor its list may
// change.
TEST_F(WaveExecutorTest, AShellRemovedDuringSetOffTheMeshIsNeitherActivatedNorCounted) {
    // Door points are not tested against the mesh: this one lies far off it.
    platform::SceneObject& door = world->Make("Door");
    door.transform().SetPosition({50.0f, 0.0f, 0.0f});
    spawns->DoorPose.emplace_back(&door.transform());
    executor->ManualSpawn = Step(3);
    Wave(0, {Step(1)});
    Wave(1, {Step(1)});
    StartLevel();
    world->Advance(3.5);
    ASSERT_EQ(executor->Enemies.size(), 1u);
    int deaths = 0;
    // Listens next to the executor, to prove that the deaths were really sent and not just left
    // uncounted.
    struct Count {
        int* n;
        void Heard(EventArgs*) { ++*n; }
    } count{&deaths};
    bus->Register(EventTypes::OnEnemyDeath, Listener::Of<&Count::Heard>(&count));
    executor->SpawnManual();
    world->Advance(1.5);
    EXPECT_EQ(deaths, 3) << "each shell off the mesh is reported dead by Set";
    EXPECT_EQ(executor->Enemies.size(), 1u) << "and none joins the wave";
    EXPECT_EQ(executor->waveKills, 0);
    // The wave's single enemy is enough to clear it, so the three lost shells must not be waited
    // for.
    Kill(1);
    EXPECT_EQ(heard.alerts.size(), 2u) << "the wave is cleared by its own enemy's death";
    bus->Unregister(EventTypes::OnEnemyDeath, Listener::Of<&Count::Heard>(&count));
}

TEST_F(WaveExecutorTest, ABossCreatedLateCallsItsWholeFirstWaveAtOnceAroundWhereItWasMadeAndWhereItStands) {
    chapter.LevelBoss = content.library().FindTemplate("CallingBoss");
    QoMonoBehaviour::Initialize();
    // Sixty seconds is far more than the skill's cooldown of 8, so a boss made now has its first
    // cast ready at once.
    world->Advance(60.0);
    // Called directly, without the warning and its three seconds, so the casts can be counted
    // right after the boss is made.
    executor->DoBoss();
    platform::SceneObject* boss = executor->BossInstance.Get();
    ASSERT_NE(boss, nullptr);
    auto* base = boss->GetComponent<Orbek::Strondel::BossBase>();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->PlayerBase.Get(), player) << "set up with the executor's target";
    EXPECT_FLOAT_EQ(base->GetHealt(), base->MaxLife);
    EXPECT_TRUE(boss->GetComponent<platform::NavMeshAgent>()->enabled()) << "it walks";
    const glm::vec3 spawnPoint = boss->transform().position();
    ASSERT_GT(glm::length(spawnPoint), 7.0f) << "placed at a spawn point";
    int nearOrigin = 0, nearSpawnPoint = 0;
    for (EnemyBase* e : world->engine().scenes().FindObjectsOfType<EnemyBase>()) {
        if (e->IsDead()) continue;
        const glm::vec3 p = e->transform().position();
        // The spawn point is more than 7 units from the origin and the radius is about 2, so the
        // two circles cannot overlap and no enemy is counted twice.
        if (glm::length(glm::vec2(p.x, p.z)) <= 2.01f) ++nearOrigin;
        if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(spawnPoint.x, spawnPoint.z)) <= 2.01f) ++nearSpawnPoint;
    }
    EXPECT_EQ(nearOrigin, 10) << "the cast made as it came to life, where the template stands";
    EXPECT_EQ(nearSpawnPoint, 10) << "the cast of its loop's start, at its spawn point";
    EXPECT_TRUE(executor->Enemies.empty()) << "the boss's enemies belong to no wave";
}

TEST_F(WaveExecutorTest, ABossTemplateWithoutABossIsReportedAndNoBossIsMarked) {
    chapter.LevelBoss = content.library().FindTemplate("Statue");
    QoMonoBehaviour::Initialize();
    // The instance is made first and examined afterwards. Without a BossBase it is removed again,
    // and neither the executor nor the in-game manager is told of a boss.
    executor->DoBoss();
    world->Step();
    EXPECT_FALSE(executor->bossSpawned);
    EXPECT_FALSE(executor->BossInstance);
    EXPECT_FALSE(igm->BossTime);
    EXPECT_TRUE(world->logs().Contains("has no BossBase")) << "one line naming the template";
    EXPECT_EQ(world->engine().scenes().Find("Statue"), nullptr) << "the faulty instance is taken away";
}

// A win advances the stored level at once; the wave its executor announced before still starts
// behind the win panel, and it is the won level's wave, counted on its chapter and its bar.
TEST_F(WaveExecutorTest, AWaveAnnouncedBeforeAWinIsTheWonLevelsWave) {
    // Eight enemies against three in the won level's second wave, so the total alone tells which
    // level's wave was started.
    WaveInfo nextLevelWave;
    nextLevelWave.TheList = {Step(8)};
    Orbek::Strondel::ChapterWaveFormation nextChapter;
    nextChapter.TheList.emplace_back(&nextLevelWave);
    chapters.TheList.emplace_back(&nextChapter);
    Wave(0, {Step(2)});
    Wave(1, {Step(3)});
    world->prefs().SetInt("Level", 0);
    StartLevel();
    world->Advance(4.5);
    KillAll();  // wave 2 is announced for six seconds from now
    // Changes the stored level inside the six seconds between announcement and start. The executor
    // has to go on with the chapter it began with and not look the level up again.
    world->prefs().SetInt("Level", 1);
    // Cleared so that the last caption read below must come from the wave that starts after the
    // win.
    heard.barTexts.clear();
    world->Advance(6.5);
    EXPECT_EQ(executor->TotalEnemiesInWave, 3) << "the next level's first wave has 8";
    EXPECT_EQ(chapter.Index, 1);
    EXPECT_EQ(nextChapter.Index, -1) << "the next level's chapter is left for its own executor";
    ASSERT_FALSE(heard.barTexts.empty());
    EXPECT_EQ(heard.barTexts.back(), "Chapter 1 Wave 2");
}

// The alternative spawner's finished wave: the warning before the chapter's last wave calls the
// boss, the others do not.
TEST_F(WaveExecutorTest, TheAlternativeSpawnersWaveEndWarnsOfTheBossOnlyAfterTheChaptersLastWave) {
    struct States {
        // Both kinds of record are written down, so an extra or missing state change shows as a
        // list of the wrong length.
        std::vector<int> bossWarnings;  // 1 with the boss record, 0 with another
        void Heard(EventArgs* args) { bossWarnings.push_back(dynamic_cast<WaveWarningArgs*>(args) ? 1 : 0); }
    } states;
    bus->Register(EventTypes::OnGameStateChanged, Listener::Of<&States::Heard>(&states));
    // This local hides the fixture's array of the same name; the three waves are still reached
    // through the chapter.
    auto& waves = world->MakeWith<EnemySpawnerWaveManager>("Waves");
    QoMonoBehaviour::Initialize();
    for (int i = 0; i < 3; ++i) {
        chapter.GetNext();  // wave i begins
        // Back to Playing on each turn, because setting WaveWarning while it is already the state
        // would change nothing. The list is then cleared, so it holds just what WaveEnds causes.
        params.SetGameState(GameState::Playing);
        states.bossWarnings.clear();
        waves.WaveEnds();
        EXPECT_EQ(params.State, GameState::WaveWarning);
        // The chapter has three waves with indexes 0 to 2, so the boss record is expected for
        // index 2 and a different one for 0 and 1.
        EXPECT_EQ(states.bossWarnings, std::vector<int>{i == 2 ? 1 : 0}) << "after wave " << i;
    }
    bus->Unregister(EventTypes::OnGameStateChanged, Listener::Of<&States::Heard>(&states));
}
