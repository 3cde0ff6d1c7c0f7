#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "enemies/EnemyBase.h"
#include "framework/boot/QoMonoBehaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "play/ChapterSet.h"
#include "play/ProgressUpdateArgs.h"
#include "play/StepData.h"
#include "play/WaveInfo.h"
#include "pooling/PoolID.h"

namespace Orbek::Managers::Events {
class EventArgs;
}
namespace Orbek::Strondel {
class ChapterWaveFormation;
}

// The step side of the alternative spawner: it walks its own chapter set's waves step by step,
// spawning each step's enemies at once on the edge bands of a rectangle around the origin, and
// reports a wave complete (while one enemy may still be alive) through its callback. It counts
// every enemy death, whichever spawner made the enemy.
class EnemySpawnerStepManager : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    using OnWaveComplete = std::function<void()>;

    platform::Handle<platform::SceneObject> BaseObject;
    std::vector<platform::Handle<Orbek::Strondel::EnemyBase>> WaveEnemies;
    std::vector<std::int32_t> delayers;
    platform::Handle<Orbek::Strondel::ChapterSet> _Chapterset;
    PoolID BasicEnemyPool = PoolID::EnemyBase;
    platform::Handle<Orbek::Strondel::WaveInfo> CurrentWaweInfo;
    // A copy of the step being spawned, while there is one.
    bool hasCurrentStep = false;
    Orbek::Strondel::StepData CurrentStepData;
    std::int32_t currentTotal = 1;
    // Half extents of the spawn rectangle on x and z.
    glm::vec2 Limits{0.0f};
    glm::vec3 SpawnPos{0.0f};
    // Depth of the band along the rectangle's edges in which enemies appear.
    float SpawnInset = 0.0f;
    OnWaveComplete waweComplete;
    platform::Handle<platform::SceneObject> EnemyBaseTemp;
    std::int32_t Wavekill = 0;
    std::unique_ptr<ProgressUpdateArgs> pargs;
    bool thisWaveFinished = true;
    bool registered = false;

    void OnSceneLoadComplete() override;
    void StartWave(OnWaveComplete onWaveComplete);
    void ExcecuteStep();
    // The next step of the current wave (taking the chapter's next wave when there is none).
    bool getNextStep(Orbek::Strondel::StepData& out);
    std::int32_t totalNumberOfWave() const;
    // A point on one of the four edge bands, each with probability one quarter; y unchanged.
    glm::vec3 getSpawnPos();
    void AddEnemyToWave(Orbek::Strondel::EnemyBase* enemy);
    void UpdateBar();
    void OnEnemyDeath(Orbek::Managers::Events::EventArgs* Args);
    void killAll();
    Orbek::Strondel::ChapterWaveFormation* CurrentChapterWaveFormation() const;

    void OnDisable() override;
    void OnDestroy() override;

private:
    void CancelTimers();
};
