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

namespace app {

// Plays the player's part as a person would, through the same walking input a drag gives: it
// fetches materials from the spawners, carries them to the station that takes them (the rail
// station holding the train first, then a turret station), and steers away from enemies that come
// close. When the horde presses in while it stands by the train and the turret is free it sits in
// the turret (the game panel's turret button), and it leaves (the leave button) once the horde has
// thinned or there is building to do.
//
// It looks at the level every kThinkEvery seconds and walks straight between looks, so its cost per
// frame is a few vector operations; the searches reuse their lists.
class Autopilot : public platform::Behaviour, public IPlayerInputAdapter {
public:
    static constexpr float kThinkEvery = 0.2f;
    // Enemies nearer than this push the walk away from them.
    static constexpr float kFleeRadius = 4.5f;
    // This many enemies within kHordeRadius of the player make the horde "close".
    static constexpr int kHordeCount = 6;
    static constexpr float kHordeRadius = 10.0f;
    static constexpr float kTurretReach = 6.0f;
    static constexpr const char* kTurretButton = "TurretInButton";
    static constexpr const char* kLeaveButton = "SwitchButton";

    glm::vec3 getInput() override { return input_; }
    bool isHold() override { return held_; }

    void OnUpdate() override;

    // What it is doing, for progress lines: "fetching", "delivering", "waiting", "turret".
    const char* Doing() const { return doing_; }

private:
    void Think();
    void FindLevel();
    CraftController* StationToFeed() const;
    platform::SceneObject* NearestMaterial(const glm::vec3& from) const;
    glm::vec3 AwayFromEnemies(const glm::vec3& from, int& close);
    void ConsiderTurret(const glm::vec3& from, int horde, bool building);

    glm::vec3 input_{0.0f};
    bool held_ = false;
    float nextThink_ = 0.0f;
    float nextSurvey_ = 0.0f;
    const char* doing_ = "waiting";
    bool inTurret_ = false;
    float turretSince_ = 0.0f;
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
