/*
 * Chooses between the next wave and the boss when a new-wave alert arrives. While the chapter has
 * waves left, the step manager runs one and calls back WaveEnds, which puts the game into its
 * warning state; after the last, DoBoss summons the boss. This class only rewinds and reads the
 * chapter's cursor, which the step manager advances, so both must be using the same chapter.
 */
#include "play/EnemySpawnerWaveManager.h"

#include "enemies/BossBase.h"
#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/objects/Report.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/BossSummon.h"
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
    // Without the rewind, a chapter played to its end before would go straight to the boss.
    if (ChapterWaveFormation* chapter = CurrentChapterWaveFormation()) chapter->Reset();
}

ChapterWaveFormation* EnemySpawnerWaveManager::CurrentChapterWaveFormation() const {
    GameParameters* params = GameParameters::TryInstance();
    return params ? params->CurrentChapter() : nullptr;
}

void EnemySpawnerWaveManager::newWaveAlert(EventArgs*) {
    ChapterWaveFormation* chapter = CurrentChapterWaveFormation();
    // With no chapter at all the alert goes to the step manager, not to the boss.
    if (chapter && !chapter->NextExists()) {
        DoBoss();
        return;
    }
    EnemySpawnerStepManager* steps = stepManager.Get();
    if (!steps) {
        platform::ReportAbout(*this, platform::LogLevel::Error, "no step manager");
        return;
    }
    // The step manager stores the callback and may outlive this component, so it captures a handle
    // instead of this.
    const platform::Handle<EnemySpawnerWaveManager> self(this);
    steps->StartWave([self] {
        if (EnemySpawnerWaveManager* manager = self.Get()) manager->WaveEnds();
    });
}

void EnemySpawnerWaveManager::WaveEnds() {
    GameParameters* params = GameParameters::TryInstance();
    if (!params) return;
    ChapterWaveFormation* chapter = CurrentChapterWaveFormation();
    // In a chapter of three waves, the first two end with the plain warning and the third with the
    // boss alert.
    if (chapter && !chapter->NextExists()) {
        params->SetGameState(GameState::WaveWarning, &bossAlert_);
    } else {
        params->SetGameState(GameState::WaveWarning);
    }
}

void EnemySpawnerWaveManager::DoBoss() {
    // Create sets the flag before instantiating, so an alert raised during the creation cannot
    // summon a second boss.
    if (bossSpawned) return;
    const platform::Handle<EnemySpawnerWaveManager> self(this);
    Orbek::Strondel::BossBase* bossBase =
        BossSummon::Create(*this, CurrentChapterWaveFormation(), bossSpawned, BossInstance);
    if (!self || !bossBase) return;
    const platform::Handle<Orbek::Strondel::BossBase> handle(bossBase);
    // Placed before Wake, so that the walk starts from the spawn point; without a step manager the
    // boss stays where it was created.
    if (EnemySpawnerStepManager* steps = stepManager.Get()) handle->transform().SetPosition(steps->getSpawnPos());
    Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    Orbek::Strondel::InGameManager* igm = main ? main->IGM.Get() : nullptr;
    // The target is null when there is no in-game manager or player; the boss is woken all the
    // same.
    BossSummon::Wake(handle, igm ? igm->playerOBJ.Get() : nullptr);
}

STRONDEL_REGISTER(EnemySpawnerWaveManager, "EnemySpawnerWaveManager", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("stepManager", &EnemySpawnerWaveManager::stepManager)
    .Method("newWaveAlert", &EnemySpawnerWaveManager::newWaveAlert);
