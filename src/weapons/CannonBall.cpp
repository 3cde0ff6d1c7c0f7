/*
 * Carries one shot from SetArgs to its end. SetArgs fills both event arguments, sets the velocity,
 * marks the ball as flying and schedules Expire. Whichever comes first, a collision or Expire,
 * deactivates the ball, but only the collision raises the damage and push events. OnDisable then
 * clears the flight state, so that the ball can be fired again.
 */
#include "weapons/CannonBall.h"

#include "framework/events/EventManager.h"
#include "platform/base/Log.h"
#include "platform/objects/SceneObject.h"
#include "platform/physics/Collision.h"
#include "platform/reflection/TypeBuilder.h"
#include "pooling/PoolingManager.h"
#include "skills/ActiveSkill.h"
#include "weapons/WeaponHits.h"

void CannonBall::SetArgs(SkillArgument* Arg, const glm::vec3& Direction, const glm::vec3&) {
    auto* record = dynamic_cast<ActiveSkillSpawnEventArgs*>(Arg);
    if (!record) {
        if (!loggedMissingRecord_) {
            platform::Log::Warning("CannonBall: fired without a spawn record; it goes back to its pool");
            loggedMissingRecord_ = true;
        }
        gameObject().SetActive(false);
        return;
    }
    // The body is looked up when the handle is empty and then kept for later shots.
    if (!Body) Body = gameObject().GetComponent<platform::Rigidbody>();
    if (!Body) {
        platform::Log::Error("CannonBall: " + gameObject().GetName() + " has no rigid body; it goes back to its pool");
        gameObject().SetActive(false);
        return;
    }
    incomingArgs = *record;
    const float range = record->range;
    Body->velocity = Direction * range;
    auto* skill = dynamic_cast<ActiveSkill*>(record->Skill);
    // A record whose skill is missing or is not an ActiveSkill gives strength 0; the push event is
    // still raised.
    const float strength = skill ? skill->ExplosionStrength : 0.0f;
    const glm::vec3 here = transform().position();
    pushEventArgument = PushEventArgument{};
    pushEventArgument.strength = strength;
    pushEventArgument.damp = strength;
    pushEventArgument.range = range;
    pushEventArgument.center = here;
    // With the default multiplier of 0.5, a range of 8 gives a damage radius of 4, while the push
    // keeps the full 8.
    directDamageArgument.set(record->damage, range * explosionRangeMultiplier, here);
    flying_ = true;
    // An expiry left from an earlier shot would cut this flight short.
    CancelCalls("Expire");
    platform::Handle<CannonBall> self(*this);
    CallAfter(lifetime, "Expire", [self] {
        if (self) self->Expire();
    });
}

void CannonBall::OnCollisionEnter(const platform::Collision&) {
    // One ball can touch several colliders; clearing the flag at the first touch keeps the others
    // from exploding it again.
    if (!flying_) return;
    flying_ = false;
    CancelCalls("Expire");
    const glm::vec3 here = transform().position();
    // SetArgs centred both arguments on the launch point, so they must move to the impact before
    // the events are raised.
    directDamageArgument.center = here;
    Explosion = platform::Handle<platform::ParticleSystem>{};
    if (auto* pools = WeaponHits::Pools()) {
        if (platform::SceneObject* fx = pools->GetGameObjectById(PoolID::ExplosionParticle, here).Get()) {
            Explosion = fx->GetComponent<platform::ParticleSystem>();
        }
    }
    pushEventArgument.center = here;
    if (auto* bus = WeaponHits::Bus()) {
        bus->InvokeEvent(EventTypes::DirectDamage, &directDamageArgument);
        bus->InvokeEvent(EventTypes::OnEnemyPush, &pushEventArgument);
    }
    if (Explosion) Explosion->Play();
    gameObject().SetActive(false);
}

void CannonBall::OnDisable() {
    flying_ = false;
    CancelCalls("Expire");
    // Otherwise the body would keep the old shot's speed when the ball is next activated.
    if (Body) Body->velocity = glm::vec3(0.0f);
}

void CannonBall::Expire() {
    if (flying_) gameObject().SetActive(false);
}

STRONDEL_REGISTER(CannonBall, "CannonBall", platform::TypeKind::Component)
    .Field("Body", &CannonBall::Body)
    .Field("explosionRangeMultiplier", &CannonBall::explosionRangeMultiplier)
    .Field("lifetime", &CannonBall::lifetime);
