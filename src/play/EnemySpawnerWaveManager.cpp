#include "play/EnemySpawnerWaveManager.h"

#include "enemies/BossAttack.h"
#include "enemies/BossBase.h"
#include "enemies/BossMovement.h"
#include "framework/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/base/Log.h"
#include "platform/loop/Engine.h"
#include "platform/objects/Report.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/scenes/Template.h"
#include "play/ChapterWaveFormation.h"
#include "play/EnemySpawnerStepManager.h"
#include "play/GameParameters.h"
#include "play/InGameManager.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::Listener;
using Orbek::Strondel::ChapterWaveFormation;

void EnemySpawnerWaveManager::OnSceneLoadComplete() {
    MainManager* main = MainManager::Existing();
    if (main && main->eventManager) {
        main->eventManager->Register(EventTypes::NewWaveAlert,
                                     Listener::Of<&EnemySpawnerWaveManager::newWaveAlert>(this), true);
    }
    if (ChapterWaveFormation* chapter = CurrentChapterWaveFormation()) chapter->Reset();
}

ChapterWaveFormation* EnemySpawnerWaveManager::CurrentChapterWaveFormation() const {
    GameParameters* params = GameParameters::TryInstance();
    return params ? params->CurrentChapter() : nullptr;
}

void EnemySpawnerWaveManager::newWaveAlert(EventArgs*) {
    ChapterWaveFormation* chapter = CurrentChapterWaveFormation();
    if (chapter && !chapter->NextExists()) {
        DoBoss();
        return;
    }
    EnemySpawnerStepManager* steps = stepManager.Get();
    if (!steps) {
        platform::ReportAbout(*this, platform::LogLevel::Error, "no step manager");
        return;
    }
    const platform::Handle<EnemySpawnerWaveManager> self(this);
    steps->StartWave([self] {
        if (EnemySpawnerWaveManager* manager = self.Get()) manager->WaveEnds();
    });
}

void EnemySpawnerWaveManager::WaveEnds() {
    GameParameters* params = GameParameters::TryInstance();
    if (!params) return;
    ChapterWaveFormation* chapter = CurrentChapterWaveFormation();
    if (chapter && !chapter->NextExists()) {
        params->SetGameState(GameState::WaveWarning, &bossAlert_);
    } else {
        params->SetGameState(GameState::WaveWarning);
    }
}

void EnemySpawnerWaveManager::DoBoss() {
    if (bossSpawned) return;
    ChapterWaveFormation* chapter = CurrentChapterWaveFormation();
    const platform::Template* boss = chapter ? chapter->LevelBoss.Get() : nullptr;
    if (!boss) {
        platform::ReportAbout(*this, platform::LogLevel::Error, "the chapter has no boss to call");
        return;
    }
    // Marked before the boss comes to life: its first casts run inside the creation.
    bossSpawned = true;
    const platform::Handle<EnemySpawnerWaveManager> self(this);
    BossInstance = boss->Instantiate(gameObject().scene());
    if (!self) return;
    platform::SceneObject* created = BossInstance.Get();
    Orbek::Strondel::BossBase* bossBase = created ? created->GetComponent<Orbek::Strondel::BossBase>() : nullptr;
    if (!bossBase) {
        platform::Log::Error("EnemySpawnerWaveManager " + gameObject().GetName() + ": the chapter's boss " +
                             boss->path() + " has no BossBase; no boss this level");
        if (created) platform::Engine::Current()->Destroy(*created);
        BossInstance = platform::Handle<platform::SceneObject>();
        bossSpawned = false;
        return;
    }
    const platform::Handle<Orbek::Strondel::BossBase> handle(bossBase);
    if (EnemySpawnerStepManager* steps = stepManager.Get()) handle->transform().SetPosition(steps->getSpawnPos());
    Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    Orbek::Strondel::InGameManager* igm = main ? main->IGM.Get() : nullptr;
    if (handle) handle->Setup(igm ? igm->playerOBJ.Get() : nullptr);
    if (Orbek::Strondel::BossMovement* movement = handle ? handle->BM.Get() : nullptr) movement->StartWalk();
    if (Orbek::Strondel::BossAttack* attack = handle ? handle->bossAttack.Get() : nullptr) attack->startLoop();
}

STRONDEL_REGISTER(EnemySpawnerWaveManager, "EnemySpawnerWaveManager", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("stepManager", &EnemySpawnerWaveManager::stepManager)
    .Method("newWaveAlert", &EnemySpawnerWaveManager::newWaveAlert);
