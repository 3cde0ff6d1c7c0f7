#pragma once

#include "framework/boot/QoMonoBehaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "play/EnemySpawnerStepManager.h"
#include "play/WaveWarningArgs.h"

namespace Orbek::Managers::Events {
class EventArgs;
}
namespace Orbek::Strondel {
class ChapterWaveFormation;
}

// The wave side of the alternative spawner: at each NewWaveAlert it has its step manager start
// the next wave, or creates the boss once the chapter has no next wave; a completed wave moves
// the game to WaveWarning. Nothing but the wave executor raises NewWaveAlert, so a level that
// holds both starts a wave in each at every announcement.
class EnemySpawnerWaveManager : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    platform::Handle<EnemySpawnerStepManager> stepManager;
    platform::Handle<platform::SceneObject> BossInstance;
    bool bossSpawned = false;

    void OnSceneLoadComplete() override;
    void newWaveAlert(Orbek::Managers::Events::EventArgs* Args);
    void WaveEnds();
    void DoBoss();
    Orbek::Strondel::ChapterWaveFormation* CurrentChapterWaveFormation() const;

private:
    WaveWarningArgs bossAlert_{true};
};
