#pragma once

#include <memory>
#include <vector>

#include "cameras/VcamController.h"
#include "framework/boot/QoMonoBehaviour.h"
#include "framework/events/EventTypes.h"
#include "platform/content/DataAsset.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/reflection/EventList.h"
#include "play/ProgressUpdateArgs.h"
#include "play/SpawnPosAroundPlayer.h"
#include "play/WaveExecutor.h"
#include "skills/PassiveSkill.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

namespace Orbek::Strondel {
class ChapterWaveFormation;

// The per-level hub of play, one in every level scene. When its level has loaded it registers
// itself as the main manager's IGM and resets the level's state; from then on it collects
// experience and levels the player up (moving the game to LevelUp so the skill choice shows),
// sends the experience bar and the first chapter bar, records the boss and turret mode, and holds
// what other level objects need: the player, the wave executor, the spawn chooser, the cameras.
//
// Every listener it registers carries the auto-unregister mark, so the level's end removes them.
class InGameManager : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    // The physics layer of the enemy shells (the pool's EnemyBase template); it ignores itself.
    static constexpr int EnemyLayer = 8;

    std::vector<platform::Handle<platform::DataAsset>> BuildBin;
    // IncrementingProperty assets whose stored levels are loaded at the level's start.
    std::vector<platform::Handle<platform::DataAsset>> Incrementing;
    std::vector<platform::Handle<platform::DataAsset>> Reset;
    // Experience towards the next player level; the surplus of a level-up carries over.
    float currentXP = 0.0f;
    EventTypes XPGainEvent = EventTypes::OnXPPickUp;
    // Its Level is the player's level; its value at a level is the experience that level needs.
    platform::Handle<PassiveSkill> ExperienceCounter;
    platform::EventList onLevelUp;
    std::unique_ptr<ProgressUpdateArgs> XPBarArgs;
    std::unique_ptr<ProgressUpdateArgs> pargs;
    platform::Handle<platform::SceneObject> playerOBJ;
    platform::Handle<::WaveExecutor> waveExecutor;
    std::vector<platform::Handle<platform::Transform>> RandomPoses;
    bool BossTime = false;
    platform::Handle<platform::SceneObject> Boss;
    bool TurretActive = false;
    platform::Handle<::SpawnPosAroundPlayer> spawnPosAroundPlayer;
    // In rescue order; DumpPeople[i] is where fighter i lands when the level is won.
    std::vector<platform::Handle<platform::SceneObject>> RescuedPeople;
    std::vector<platform::Handle<platform::SceneObject>> DumpPeople;
    platform::Handle<::VcamController> vCamController;
    bool Paused = false;
    bool peoplesaved = false;

    // The level's start-up, in order: IGM, haptics on, turret and outcome listeners, screen kept
    // awake, dead bodies put away, the player level reset, stored levels loaded and the skill
    // container reset, the game parameters reset, the first chapter bar 0.1 s later, the
    // experience and state listeners, and the first experience bar. The level start sets Playing
    // and reserves room for 500 tweens and 1000 delayed calls.
    void OnSceneLoadComplete() override;
    void LevelStart(Orbek::Managers::Events::EventArgs* args);
    // Adds an XPGainArgs' Amount; tests for a level-up unless the level is lost or won.
    void onXPGain(Orbek::Managers::Events::EventArgs* args);
    // At most one level per test, only when the experience exceeds the need strictly; then the
    // experience bar.
    void checkLevelUp();
    // Called by the wave executor once it has created the boss.
    bool BossSpawned(platform::SceneObject* go);
    void TM(Orbek::Managers::Events::EventArgs* args);
    // The rescued fighters leave the train for their landing points (0.26 s, default ease); the
    // "Clap" trigger follows once animation state machines exist.
    void ReleaseRescued(Orbek::Managers::Events::EventArgs* args);
    // Haptics off once the level's outcome is known.
    void TapticClose(Orbek::Managers::Events::EventArgs* args);
    void resetChapterProgressBar();
    // An entry of RandomPoses, uniformly; none when there is none.
    platform::Transform* GetRandomPos() const;
    // Debug buttons: 1000 coins, shown incrementally; a won level.
    void give1000();
    void restartWithSuccess();
    void OnGameStateChange(Orbek::Managers::Events::EventArgs* args);
    ChapterWaveFormation* CurrentChapterWaveFormation() const;

private:
    void Raise(EventTypes type, ProgressUpdateArgs& args) const;

    bool reportedNoCounter_ = false;
    bool reportedNoBarDivisor_ = false;
};

}  // namespace Orbek::Strondel
