#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "enemies/PushEventArgument.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/physics/Rigidbody.h"
#include "platform/presentation/ParticleSystem.h"
#include "skills/ActiveSkillSpawnEventArgs.h"
#include "skills/CircularDirectDamageArgument.h"
#include "skills/ISpawnProjectile.h"

// A ball a turret fires with its spawn record: it flies along the aim at the record's range as
// its speed and, on its first collision, deals the record's damage within half that range and
// pushes everything within the whole range.
//
// A ball fired without a spawn record (a wagon turret has none) logs once and goes back to its
// pool at once (each ball says so once, not at every shot); a ball that never hits anything goes
// back after `lifetime` seconds.
class CannonBall : public platform::Behaviour, public ISpawnProjectile {
public:
    std::optional<ActiveSkillSpawnEventArgs> incomingArgs;
    platform::Handle<platform::Rigidbody> Body;
    CircularDirectDamageArgument directDamageArgument;
    PushEventArgument pushEventArgument;
    platform::Handle<platform::ParticleSystem> Explosion;
    float explosionRangeMultiplier = 0.5f;
    // Seconds of flight after which a ball that hit nothing returns to its pool.
    float lifetime = 5.0f;

    void SetArgs(SkillArgument* Arg, const glm::vec3& Direction, const glm::vec3& target) override;

    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnDisable() override;

private:
    void Expire();

    bool flying_ = false;
    bool loggedMissingRecord_ = false;
};
