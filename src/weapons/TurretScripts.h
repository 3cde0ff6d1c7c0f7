#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/boot/QoMonoBehaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/physics/Collider.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

class IncrementingProperty;
class IPlayerInputAdapter;
class NuzzleHolder;

// The main turret on the train. On its own it scans for enemies within kScanRadius every 2 / r
// seconds of real time (r: the fire rate, shots per second), turns towards a random one over 1 / r
// seconds and fires one bullet when it faces it. With the player seated (turret mode) the drag turns
// its head and it fires r shots a second from its barrels in turn. The fire rate's level picks the
// model shown, each with its own barrels.
//
// Sitting in: TriggerTurretMode (the game panel's button) seats the level's player on SitPos and
// raises TurretModeActivated; TurretModeDeactivated (the leave button) puts the player down at
// Dumpingpos. The turret's navigation obstacle is on only while the player sits; its collider is
// off while the player sits and comes back 0.5 s (real time) after the player leaves.
//
// The scan goes on while game time stands still; it stops for good once it finds nothing while
// the turret's object is itself inactive, and with the turret's destruction.
class TurretScripts : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    static constexpr float kScanRadius = 7.0f;
    static constexpr float kSitSeconds = 0.3f;
    static constexpr float kLeaveSeconds = 0.2f;
    static constexpr float kHeadHomeSeconds = 1.0f;
    static constexpr float kColliderBackSeconds = 0.5f;
    // With a fire rate that is not a positive number the turret does not fire and scans this often.
    static constexpr float kNoRateRescan = 1.0f;

    platform::Handle<platform::Transform> SitPos;
    platform::Handle<platform::Transform> Turrethead;
    platform::Handle<platform::Transform> Dumpingpos;
    platform::Handle<platform::Transform> Player;
    std::vector<platform::Handle<NuzzleHolder>> Models;
    platform::Handle<NuzzleHolder> activenuzzle;
    std::int32_t counter = 0;
    float fireTimer = 5.0f;
    bool _turretmode = false;
    platform::Handle<IncrementingProperty> FireRate;
    std::vector<platform::Handle<platform::SceneObject>> Targets;

    TurretScripts();
    ~TurretScripts() override;

    void OnSceneLoadComplete() override;
    void OnStart() override;
    void OnUpdate() override;

    void SwitchMode(Orbek::Managers::Events::EventArgs* args);
    void TriggerIn(Orbek::Managers::Events::EventArgs* args);
    void GetIn(platform::Transform& refplayer);
    void GetOut(Orbek::Managers::Events::EventArgs* args);
    // One shot from the next barrel, along that muzzle (turret mode).
    void Fire();
    // One shot from the next barrel, along the turret's own facing (automatic).
    void AdditionalFire();
    void GetEnemyList(const glm::vec3& center, float radius);
    void signalBack(platform::SceneObject& gameObject);
    // A uniformly chosen entry of Targets; null when there is none.
    platform::Transform* calculateMedium() const;
    // One step of the scan cycle.
    void detectorsignal();
    // Shows the model of the fire rate's current level.
    void Upgrade(Orbek::Managers::Events::EventArgs* args);

    // The adapter on the turret's object; none when it has none.
    IPlayerInputAdapter* InputAdapter() const;
    // Steers the seated turret by `adapter` from now on (a component implementing
    // IPlayerInputAdapter, e.g. the autopilot in the seat); false, changing nothing, when it
    // implements none.
    bool SetInputAdapter(platform::Component& adapter);
    // The fire rate's value, shots per second (0 without a property).
    float Rate() const;
    // The model of the fire rate's level, the last one past the end; none when there are none.
    NuzzleHolder* ModelForLevel();
    // Shots fired and enemies their bullets killed since the level loaded (for progress reports).
    std::int32_t ShotsFired() const { return shotsFired_; }
    std::int32_t Kills() const { return kills_; }
    void CountKill() { ++kills_; }

private:
    void ShowModel(NuzzleHolder* model);
    // Takes a bullet at `position` facing `rotation`; false when the pool had none.
    bool Shoot(int barrel, const glm::vec3& position, const glm::quat& rotation, bool detach);
    void ScheduleScan(float seconds);

    platform::Handle<platform::Component> _inputAdapter;
    std::vector<platform::Handle<platform::Collider>> found_;
    std::int32_t shotsFired_ = 0;
    std::int32_t kills_ = 0;
    bool reportedRate_ = false;
    bool reportedModel_ = false;
    bool reportedBarrels_ = false;
};
