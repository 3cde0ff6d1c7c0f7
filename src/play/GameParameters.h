#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "framework/boot/ScriptableObjectSingleton.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "play/ChapterSet.h"
#include "play/ChapterWaveFormation.h"
#include "play/GameState.h"
#include "pooling/PoolID.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

// The shared tuning values every level object reads, the chapter set, the level's kill count and
// the current game state.
class GameParameters : public ScriptableObjectSingleton<GameParameters> {
public:
    platform::Handle<Orbek::Strondel::ChapterSet> _Chapterset;
    // Set by the player when it starts; reads as none once the level is gone.
    platform::Handle<platform::SceneObject> PlayerInstance;
    // The pool every wave enemy's shell comes from.
    PoolID BasicEnemyBase = PoolID::Currency;
    float collectFlyDistance = 4.0f;
    float coinEjectSpeed = 5.0f;
    float DefaultAttackDistance = 4.0f;
    float collectFlySmoothing = 0.2f;
    float HeadLaunchSpreadMultiplier = 1.0f;
    float HeadLaunchHeightMultiplier = 1.0f;
    bool enableDebugLog = false;
    std::int32_t STORE_EnemyKills = 0;
    // Changed only through SetGameState.
    GameState State = GameState::WelcomeMenu;
    glm::vec2 SpawnLimits{0.0f};
    float SpawnInset = 0.0f;

    // The chapter of the stored level, clamped to the chapter set; none (with a log line) when
    // there is no chapter to give.
    Orbek::Strondel::ChapterWaveFormation* CurrentChapter() const;
    // The stored "Level", 0 when absent: the zero-based index of the current level.
    static int PlayerLevel();

    // Changes the state and raises OnGameStateChanged with `args`, or with a GameStateArg holding
    // the state left when `args` is none. Setting the current state again only logs.
    void SetGameState(GameState state, Orbek::Managers::Events::EventArgs* args = nullptr);
    // Rewinds the current chapter, goes back to WelcomeMenu and clears the kill count.
    void Reset();
    void HandleRemoteData() {}

    static const char* StateName(GameState state);
};
