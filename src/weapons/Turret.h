#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/presentation/Animator.h"
#include "skills/ActiveSkillSpawnEventArgs.h"
#include "skills/ISkillSpaw.h"
#include "skills/IncrementingProperty.h"
#include "train/ISeatedGun.h"
#include "weapons/NuzzleHolder.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

// A side gun on a wagon, manned by a rescued fighter, or a turret the spawn skill places for the
// record's duration. It scans around Detectionpos; when it is active (a fighter seated, or
// authored) it turns to the mean position of what it found and fires an AutoBullet from the next
// barrel of the model for its property's level, about `TurretPassive` times per second.
//
// Its scans and shots are its own: deactivated (taken back to its pool) it stops them all, and a
// later placement starts afresh. A turret placed for the first time scans twice over: once from
// its start and once from the placement.
class Turret : public platform::Behaviour, public ISkillSpaw, public ISeatedGun {
public:
    static constexpr float DetectionRadius = 3.4f;

    platform::Handle<IncrementingProperty> TurretPassive;
    std::optional<ActiveSkillSpawnEventArgs> incomingArgs;
    platform::Handle<platform::Animator> Pilot;
    std::vector<platform::Handle<platform::SceneObject>> Targets;
    glm::vec3 targetMedium{0.0f};
    platform::Handle<platform::SceneObject> TempBomb;
    glm::vec3 defautScale{1.0f};
    bool Activate = false;
    std::vector<platform::Handle<NuzzleHolder>> Models;
    platform::Handle<NuzzleHolder> activenuzzle;
    std::int32_t counter = 0;
    platform::Handle<platform::Transform> Detectionpos;

    void SetArgs(SkillArgument* Arg) override;
    // A rescued fighter sits down at this gun: it starts firing, the fighter playing each shot.
    void Man(platform::Handle<platform::Animator> pilot) override;
    void Upgrade(Orbek::Managers::Events::EventArgs* args);
    void GetEnemyList(const glm::vec3& center, float radius);
    void signalBack(platform::SceneObject& gameObject);
    glm::vec3 calculateMedium() const;
    void detectorsignal();
    void fire();

    void OnAwake() override;
    void OnStart() override;
    void OnDisable() override;

private:
    float Rate();
    NuzzleHolder* ModelForLevel();
    void StopOwnWork();

    std::vector<platform::Handle<platform::Collider>> found_;
    std::vector<std::int32_t> delays_;
    bool loggedRate_ = false;
};
