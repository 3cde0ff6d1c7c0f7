/*
 * Drives a placed rocket with two routines and a chain of delays. SetArgs clears the last
 * placement, fills the event arguments and starts everything; FuseRoutine then detects and damages
 * per tick, while MoveRoutine pushes the body towards targetMedium each frame. Detection works
 * through the bus: receivers call signalBack, which fills Targets. The delays lead from
 * StartFusion to finish, and their ids are kept in delays_ so that OnDisable can cancel them.
 */
#include "weapons/FuseRocket.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "framework/events/EventManager.h"
#include "framework/timers/Delayer.h"
#include "platform/base/Log.h"
#include "platform/loop/Time.h"
#include "platform/objects/Transform.h"
#include "platform/reflection/TypeBuilder.h"
#include "pooling/PoolingManager.h"
#include "skills/ActiveSkill.h"
#include "weapons/TargetCentre.h"
#include "weapons/WeaponHits.h"

using Orbek::Utility::Delayer;

float FuseRocket::ShareOf(float damage, float duration, float sequence_) {
    // A duration shorter than one tick (or a tick of no length) would multiply the damage.
    const float ticks = sequence_ > 0.0f ? duration / sequence_ : 0.0f;
    // Damage 100 over 5 s with a 1 s tick gives 20 per tick. Over 0.5 s the tick count is raised
    // from 0.5 to 1, giving 100 instead of 200.
    return damage / std::max(ticks, 1.0f);
}

void FuseRocket::SetArgs(SkillArgument* Arg) {
    auto* record = dynamic_cast<ActiveSkillSpawnEventArgs*>(Arg);
    if (!rigidBody) rigidBody = gameObject().GetComponent<platform::Rigidbody>();
    if (!rigidBody) {
        platform::Log::Error("FuseRocket: " + gameObject().GetName() + " has no rigid body; not placed");
        return;
    }
    if (!record) {
        platform::Log::Error("FuseRocket: placed without a spawn record; not placed");
        return;
    }
    // The body is reused between placements, so the speed left from the last drift is cleared.
    rigidBody->velocity = glm::vec3(0.0f);
    // A placement cut short (or a record given twice) leaves nothing of its own running.
    StopOwnTimers();
    StopAllRoutines();
    Sparguments = *record;
    const float d = record->damage;
    const float R = record->range;
    // DirectDamageArgs carries only the tick's share until finish, which needs the whole amount
    // again.
    fullDamage_ = d;
    DirectDamageArgs.set(ShareOf(d, record->duration, sequence), R, transform().position());
    auto* skill = dynamic_cast<ActiveSkill*>(record->Skill);
    const float strength = skill ? skill->ExplosionStrength : 0.0f;
    PushArgs.center = transform().position();
    PushArgs.strength = strength;
    PushArgs.damp = strength;
    // A burn range of 3 gives a push range of 8.
    PushArgs.range = R * 2.0f + 2.0f;
    // The centres above were taken before this offset; FuseRoutine and finish replace them with
    // the current position before raising their events.
    if (skill) transform().SetPosition(transform().position() + skill->AttackSkillOffset);
    platform::Handle<FuseRocket> self(*this);
    DetectorArg.set(
        transform(),
        [self](platform::SceneObject& go) {
            if (self) self->signalBack(go);
        },
        R);
    // Runs before Play so that the effect starts with this placement's lengths.
    setDurations();
    if (fx) fx->Play();
    StartRoutine(FuseRoutine());
    StartRoutine(MoveRoutine());
}

// Starts the countdown to StartFusion and fits the effect to it. With T = 5 the fusion comes at 5
// s, finish at 6 s, and the effect's duration is 7 s, so it outlasts the rocket's own end.
void FuseRocket::setDurations() {
    const float T = Sparguments ? Sparguments->duration : 0.0f;
    platform::Handle<FuseRocket> self(*this);
    Delayer::Delay(
        *this, T,
        [self] {
            if (self) self->StartFusion();
        },
        &delays_);
    if (!fx) return;
    fx->duration = T + 2.0f;
    fx->startLifetime = T;
    fx->stopAction = platform::ParticleStopAction::Callback;
    platform::Transform& fxTransform = fx->transform();
    // Only direct children are visited, and outerfx ends up as the last one that has a particle
    // system.
    for (std::size_t i = 0; i < fxTransform.childCount(); ++i) {
        if (auto* child = fxTransform.GetChild(i)->gameObject().GetComponent<platform::ParticleSystem>()) {
            child->duration = T + 2.0f;
            outerfx = child;
        }
    }
}

// The loop is bound to the object being active, not to the duration, so it goes on ticking in the
// second between StartFusion and finish.
platform::Routine FuseRocket::FuseRoutine() {
    while (gameObject().activeInHierarchy()) {
        detectorsignal();
        DirectDamageArgs.center = transform().position();
        if (auto* bus = WeaponHits::Bus()) bus->InvokeEvent(EventTypes::DirectDamage, &DirectDamageArgs);
        co_await platform::WaitSeconds{sequence};
    }
}

platform::Routine FuseRocket::MoveRoutine() {
    while (gameObject().activeInHierarchy()) {
        const glm::vec3 here = transform().position();
        // A target of exactly zero means that no enemy has been found yet, so the rocket stays
        // undriven until the first detection.
        if (glm::dot(targetMedium, targetMedium) >= 1e-10f && rigidBody) {
            // Height is dropped to keep the drift horizontal: from the origin to (3, 2, 4) the
            // length is 5 and the direction (0.6, 0, 0.8).
            tempDirection = glm::vec3(targetMedium.x - here.x, 0.0f, targetMedium.z - here.z);
            const float length = glm::length(tempDirection);
            // Directly above or below the target the length is near zero, and dividing by it would
            // give an invalid force.
            tempDirection = length > 1e-5f ? tempDirection / length : glm::vec3(0.0f);
            rigidBody->AddForce(tempDirection * speed * platform::Time::DeltaTime());
        }
        co_await platform::EndOfFrame{};
    }
}

// Targets is read straight after the raise, so an enemy must answer during it to count towards
// this ping. When nobody answers, targetMedium keeps its last value and the drift continues
// towards it.
void FuseRocket::detectorsignal() {
    Targets.clear();
    DetectorArg.controllPoint = transform().position();
    DetectorArg.range = Sparguments ? Sparguments->range : 0.0f;
    if (auto* bus = WeaponHits::Bus()) bus->InvokeEvent(EventTypes::MineDetectorSignal, &DetectorArg);
    if (!Targets.empty()) {
        targetMedium = calculateMedium();
        return;
    }
    // With nobody near, every tick starts one more chain that looks again each second until an
    // enemy is found or the rocket is gone.
    if (!gameObject().activeInHierarchy()) return;
    platform::Handle<FuseRocket> self(*this);
    Delayer::Delay(
        *this, 1.0f,
        [self] {
            if (self && self->gameObject().activeInHierarchy()) self->detectorsignal();
        },
        &delays_);
}

// The current target is its own fallback, so it stays put when none of the detected enemies is
// alive any more.
glm::vec3 FuseRocket::calculateMedium() const { return TargetCentre::Of(Targets, targetMedium); }

void FuseRocket::signalBack(platform::SceneObject& go) { Targets.emplace_back(go); }

void FuseRocket::StartFusion() {
    const platform::Handle<FuseRocket> self(*this);
    temp = platform::Handle<platform::SceneObject>{};
    if (auto* pools = WeaponHits::Pools()) {
        if (platform::SceneObject* boom = pools->GetGameObjectById(FusionExplosion, transform().position()).Get()) {
            temp = boom;
            if (auto* particles = boom->GetComponent<platform::ParticleSystem>()) particles->Play();
        }
    }
    // The pool's hand-out may run callbacks that remove the rocket, so the handle is checked
    // before any member is used again.
    if (!self) return;
    Delayer::Delay(
        *this, 1.0f,
        [self] {
            if (self) self->finish();
        },
        &delays_);
}

// Deactivates first, which cancels the remaining delays through OnDisable, and then raises the
// final hit from where the rocket drifted to. The handle is checked after each step that can run
// other code, because the arguments passed to the bus are members of this object.
void FuseRocket::finish() {
    const platform::Handle<FuseRocket> self(*this);
    gameObject().SetActive(false);
    if (!self) return;
    const glm::vec3 here = transform().position();
    // Overwrites the tick's share; the next SetArgs sets a share again.
    DirectDamageArgs.damage = fullDamage_;
    DirectDamageArgs.center = here;
    PushArgs.center = here;
    if (auto* bus = WeaponHits::Bus()) {
        bus->InvokeEvent(EventTypes::DirectDamage, &DirectDamageArgs);
        if (self) bus->InvokeEvent(EventTypes::OnEnemyPush, &PushArgs);
    }
}

// The routines need no stop here: each tests for an active object when it resumes, and SetArgs
// stops leftovers before a new start.
void FuseRocket::OnDisable() { StopOwnTimers(); }

void FuseRocket::StopOwnTimers() {
    for (std::int32_t id : delays_) Delayer::CancelDelay(id);
    delays_.clear();
}

STRONDEL_REGISTER(FuseRocket, "FuseRocket", platform::TypeKind::Component)
    .Field("sequence", &FuseRocket::sequence)
    .Field("fx", &FuseRocket::fx)
    .Field("FusionExplosion", &FuseRocket::FusionExplosion)
    .Field("speed", &FuseRocket::speed)
    .Field("rigidBody", &FuseRocket::rigidBody);
