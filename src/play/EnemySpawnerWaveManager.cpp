#include "play/EnemySpawnerWaveManager.h"

#include "framework/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/base/Log.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/scenes/Template.h"
#include "play/ChapterWaveFormation.h"
#include "play/GameParameters.h"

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
        platform::Log::Error("EnemySpawnerWaveManager " + gameObject().GetName() + ": no step manager");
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
        platform::Log::Error("EnemySpawnerWaveManager " + gameObject().GetName() + ": the chapter has no boss to call");
        return;
    }
    BossInstance = boss->Instantiate(gameObject().scene());
    EnemySpawnerStepManager* steps = stepManager.Get();
    if (platform::SceneObject* instance = BossInstance.Get(); instance && steps) {
        instance->transform().SetPosition(steps->getSpawnPos());
    }
    bossSpawned = true;
}

STRONDEL_REGISTER(EnemySpawnerWaveManager, "EnemySpawnerWaveManager", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("stepManager", &EnemySpawnerWaveManager::stepManager)
    .Method("newWaveAlert", &EnemySpawnerWaveManager::newWaveAlert);
