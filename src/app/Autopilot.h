#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "player/IPlayerInputAdapter.h"

namespace platform {
class Collider;
}
class CollectableControler;
class CraftController;
class RailController;
class TurretScripts;

namespace app {

// Plays the player's part as a person would, through the same walking input a drag gives: it
// fetches materials from the spawners, carries them to the station that takes them (the rail
// station holding the train first, then a turret station), and steers away from enemies that come
// close. Enemies chase the player, so when they close in it leads them back to the train and
// circles it, inside the main turret's reach, until they thin out; a fight lasts at most
// kFightSeconds before it builds again for kBuildSeconds, so the level always moves on. Standing
// by the turret with enemies about it sits in it (the game panel's turret button, while offered),
// steers it at the nearest enemy, and leaves (the leave button) once none has been near for
// kQuietSeconds.
//
// It looks at the level every kThinkEvery seconds and walks straight between looks, so its cost per
// frame is a few vector operations; the searches reuse their lists.
class Autopilot : public platform::Behaviour, public IPlayerInputAdapter {
public:
    static constexpr float kThinkEvery = 0.2f;
    // Enemies nearer than this push the walk away from them.
    static constexpr float kFleeRadius = 4.5f;
    // Enemies are looked for this far around the player.
    static constexpr float kHordeRadius = 10.0f;
    static constexpr const char* kTurretButton = "TurretInButton";
    static constexpr const char* kLeaveButton = "SwitchButton";
    // Enemies this near the player start a fight; it circles the turret this far out (inside the
    // turret's scan and near enough to draw in what it kills).
    static constexpr float kLureRadius = 8.0f;
    static constexpr float kOrbitRadius = 4.0f;
    // The turret button is offered this near the train's centre.
    static constexpr float kSeatReach = 3.0f;
    // Seated, it aims at enemies this near the turret and leaves after this long without one.
    static constexpr float kAimReach = 12.0f;
    // Enemies strike a seated player from far off; it sits only while none is this near the
    // turret, and gets up when one comes this near.
    static constexpr float kSeatDanger = 5.5f;
    static constexpr float kQuietSeconds = 2.0f;
    static constexpr float kFightSeconds = 25.0f;
    static constexpr float kBuildSeconds = 10.0f;
    // A walk to the seat that has not got there, or a seat not offered there, is given up for
    // kSeatRetrySeconds of going round the turret.
    static constexpr float kSeatWalkSeconds = 6.0f;
    static constexpr float kSeatRetrySeconds = 8.0f;

    // Alternates fighting and building: fights while enemies are close, but after kFightSeconds
    // of fighting builds for kBuildSeconds whatever comes.
    class Rhythm {
    public:
        // Whether to fight now.
        bool Fight(bool enemiesClose, float now);

    private:
        float fightSince_ = -1.0f;
        float buildUntil_ = -1.0f;
    };

    // A walk that circles `centre` anticlockwise (seen from above) at `radius`, closing in from
    // outside and out from inside; unit length, flat.
    static glm::vec3 Orbit(const glm::vec3& here, const glm::vec3& centre, float radius);
    // The flat unit direction from `from` to the nearest of `points` within `reach`; zero when
    // none is.
    static glm::vec3 AimAt(const glm::vec3& from, const std::vector<glm::vec3>& points, float reach);

    glm::vec3 getInput() override { return input_; }
    bool isHold() override { return held_; }

    void OnUpdate() override;

    // What it is doing, for progress lines: "fetching", "delivering", "waiting", "fighting",
    // "turret".
    const char* Doing() const { return doing_; }

private:
    void Think();
    void FindLevel();
    CraftController* StationToFeed() const;
    platform::SceneObject* NearestMaterial(const glm::vec3& from) const;
    glm::vec3 AwayFromEnemies(const glm::vec3& from, int& close);
    void ConsiderTurret(const glm::vec3& from, bool fight, bool building);
    // Positions of the enemies within `radius` of `from`, into enemyPoints_.
    void EnemiesAround(const glm::vec3& from, float radius);
    glm::vec3 TurretPosition() const;
    // Where the turret button is offered: by the train's own centre, not the turret's car.
    glm::vec3 SeatPosition() const;

    glm::vec3 input_{0.0f};
    bool held_ = false;
    float nextThink_ = 0.0f;
    float nextSurvey_ = 0.0f;
    const char* doing_ = "waiting";
    bool inTurret_ = false;
    float turretSince_ = 0.0f;
    float lastEnemyNearTurret_ = 0.0f;
    float seatWalkSince_ = -1.0f;
    float seatRefusedUntil_ = -1.0f;
    Rhythm rhythm_;
    platform::Handle<TurretScripts> turret_;
    std::vector<glm::vec3> enemyPoints_;
    std::vector<platform::Handle<platform::Collider>> enemyColliders_;
    platform::Handle<platform::Collider> aimTarget_;
    platform::Handle<CollectableControler> stack_;
    platform::Handle<RailController> rails_;
    platform::Handle<platform::SceneObject> train_;
    std::vector<platform::Handle<CraftController>> turretStations_;
    std::vector<platform::Handle<platform::SceneObject>> materials_;
    std::vector<platform::Handle<platform::Collider>> nearby_;
    // Where it was at the last look, to notice being stuck against an obstacle.
    glm::vec3 lastPosition_{0.0f};
    int stuckLooks_ = 0;
};

}  // namespace app
