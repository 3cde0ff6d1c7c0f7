#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "enemies/PushEventArgument.h"
#include "platform/loop/Routine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/presentation/ParticleSystem.h"
#include "pooling/PoolID.h"
#include "skills/ActiveSkillSpawnEventArgs.h"
#include "skills/CircularDirectDamageArgument.h"
#include "skills/DetectorArgument.h"
#include "skills/ISkillSpaw.h"

// A rocket the spawn skill places. For the record's duration T it burns, raising a share of the
// damage around it every `sequence` seconds, and drifts on its body towards the mean position of
// the enemies it detects; at T its fusion explosion plays, and at T + 1 it disappears with the
// full damage and a push twice as wide as the burn plus 2.
//
// The drift target survives from one placement to the next: a reused rocket first drifts towards
// its last centre. Everything else it scheduled ends with it: a rocket deactivated early never
// explodes later, so nothing of one placement reaches the next one or the next level.
class FuseRocket : public platform::Behaviour, public ISkillSpaw {
public:
    std::optional<ActiveSkillSpawnEventArgs> Sparguments;
    CircularDirectDamageArgument DirectDamageArgs;
    PushEventArgument PushArgs;
    float sequence = 1.0f;
    platform::Handle<platform::ParticleSystem> fx;
    PoolID FusionExplosion = PoolID::ExplosionParticle;
    platform::Handle<platform::ParticleSystem> outerfx;
    DetectorArgument DetectorArg;
    std::vector<platform::Handle<platform::SceneObject>> Targets;
    glm::vec3 targetMedium{0.0f};
    float speed = 1.0f;
    platform::Handle<platform::Rigidbody> rigidBody;
    glm::vec3 tempDirection{0.0f};
    platform::Handle<platform::SceneObject> temp;

    void SetArgs(SkillArgument* Arg) override;
    void setDurations();
    void detectorsignal();
    glm::vec3 calculateMedium() const;
    void signalBack(platform::SceneObject& gameObject);
    void StartFusion();
    void finish();

    void OnDisable() override;

    // The burn's share of the damage per tick: never more than the whole damage.
    static float ShareOf(float damage, float duration, float sequence);

private:
    platform::Routine FuseRoutine();
    platform::Routine MoveRoutine();
    void StopOwnTimers();

    float fullDamage_ = 0.0f;
    std::vector<std::int32_t> delays_;
};
