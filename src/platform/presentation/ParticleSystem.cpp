/*
 * Works out a particle effect's state from a few stored times and flags rather than by simulating
 * particles: the queries compare the end of emission and of the last particle's life with the game
 * clock. PlaySelf opens a cycle and lists the system for the frame update. From there StepOne
 * watches for the end of the cycle, and Finish unlists the system and runs its stop action.
 * Disabling and destruction go through EndSilently instead, which skips that action.
 */
#include "platform/presentation/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/internal/ScratchIds.h"
#include "platform/presentation/internal/ParticleSystems.h"
#include "platform/reflection/TypeBuilder.h"

namespace platform {
namespace {

double Seconds(float value) { return std::isfinite(value) && value > 0.0f ? static_cast<double>(value) : 0.0; }

// Counts of particles from products of float timings: 10 per second for 0.5 s is 5, not 4.
int ClampCount(double count) {
    count += 1e-6;
    // Written as a negation so that NaN gives 0 too. The upper bound is tested before the cast,
    // because converting a double beyond int's range is undefined.
    if (!(count >= 1.0)) return 0;
    return count >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                         : static_cast<int>(count);
}

double Now() { return Time::GameTimePrecise(); }

// Float timings (0.2f is a little over 0.2) and sums of 1/60 s frames miss round numbers by a
// hair: a moment counts as reached within a microsecond plus float rounding of the span to it.
bool Reached(double at, double since) {
    // A looping system's end is infinite. Without this test the slack below would be infinite as
    // well, and the comparison would hold at once.
    if (!std::isfinite(at)) return false;
    // For a span of 10 s the slack is 1 + 1.2 microseconds.
    return Now() + 1e-6 + std::max(0.0, at - since) * 1.2e-7 >= at;
}

}  // namespace

void ParticleSystem::Play(bool withChildren) {
    PlaySelf();
    if (!withChildren) return;
    // Play touches only the systems' own state and calls nothing, so the walk holds no pointer
    // across a callback.
    for (const auto& child : gameObject().children()) {
        child->ForEachInHierarchy([](SceneObject& object) {
            for (const auto& component : object.components()) {
                if (auto* system = dynamic_cast<ParticleSystem*>(component.get())) system->PlaySelf();
            }
        });
    }
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    StopSelf(behavior);
    if (!withChildren) return;
    for (const auto& child : gameObject().children()) {
        child->ForEachInHierarchy([behavior](SceneObject& object) {
            for (const auto& component : object.components()) {
                if (auto* system = dynamic_cast<ParticleSystem*>(component.get())) system->StopSelf(behavior);
            }
        });
    }
}

void ParticleSystem::PlaySelf() {
    // A refused Play leaves everything as it was, playCount_ included, so the renderer sees no
    // restart.
    if (!isActiveAndEnabled()) return;
    inCycle_ = true;
    stopped_ = false;
    cleared_ = false;
    playStart_ = Now();
    ++playCount_;
    // Add ignores a system that is already listed, so replaying in mid-cycle does not enter it
    // twice.
    ParticleSystems::Get().Add(*this);
}

void ParticleSystem::StopSelf(StopBehavior behavior) {
    if (!inCycle_) return;
    if (!stopped_) {
        // Must come before stopped_ is set, since EmissionEnd returns stopTime_ from then on. The
        // minimum keeps a late Stop from prolonging the effect: with duration 1 and lifetime 2,
        // Stop at 1.5 s stores 1, and the last particle still dies at 3 s, not 3.5 s.
        stopTime_ = std::min(Now(), EmissionEnd());
        stopped_ = true;
    }
    // Outside the test above, so a second Stop can clear a system that is already fading out,
    // while the first stop time stands.
    if (behavior == StopBehavior::StopEmittingAndClear) cleared_ = true;
    // The stop action runs from the frame update, never inside the caller's Stop.
}

double ParticleSystem::EmissionEnd() const {
    // A recorded stop wins over loop and duration, so changing those afterwards no longer moves
    // the end. startLifetime still counts until the cycle is over.
    if (stopped_) return stopTime_;
    if (loop) return std::numeric_limits<double>::infinity();
    return playStart_ + Seconds(duration);
}

double ParticleSystem::AliveEnd() const {
    if (cleared_) return stopTime_;
    return EmissionEnd() + Seconds(startLifetime);
}

bool ParticleSystem::isPlaying() const { return inCycle_ && !stopped_ && !Reached(AliveEnd(), playStart_); }

// Needs no test of stopped_: after a Stop, EmissionEnd is a moment that has already passed.
bool ParticleSystem::isEmitting() const { return inCycle_ && !cleared_ && !Reached(EmissionEnd(), playStart_); }

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (inCycle_ && !Reached(AliveEnd(), playStart_)) return true;
    if (!withChildren) return false;
    bool alive = false;
    for (const auto& child : gameObject().children()) {
        child->ForEachInHierarchy([&alive](SceneObject& object) {
            // The walk goes on after a hit, so the remaining objects return at once.
            // IsAlive(false) below keeps each system from walking its own subtree again.
            if (alive) return;
            for (const auto& component : object.components()) {
                if (auto* system = dynamic_cast<ParticleSystem*>(component.get()); system && system->IsAlive(false)) {
                    alive = true;
                }
            }
        });
    }
    return alive;
}

float ParticleSystem::time() const {
    if (!inCycle_) return 0.0f;
    const double emitted = std::max(0.0, std::min(Now(), EmissionEnd()) - playStart_);
    const double cycle = Seconds(duration);
    // A looping system of duration 2 reads 1 at 5 s after Play. The test of cycle avoids fmod by
    // zero, which gives NaN.
    return static_cast<float>(loop && cycle > 0.0 ? std::fmod(emitted, cycle) : emitted);
}

int ParticleSystem::EmittedCount() const {
    if (!inCycle_) return 0;
    const double emitting = std::max(0.0, std::min(Now(), EmissionEnd()) - playStart_);
    const double cycle = Seconds(duration);
    // The first loop's burst comes at time 0, hence the + 1. With duration 2, rate 10 and burst 4,
    // 5 s of looping give 3 bursts and 12 + 50 = 62 particles.
    const double loops = loop && cycle > 0.0 ? std::floor(emitting / cycle) + 1.0 : 1.0;
    return ClampCount(loops * std::max(0, burstCount) + Seconds(rateOverTime) * emitting);
}

int ParticleSystem::ParticleCount() const {
    if (!inCycle_ || cleared_) return 0;
    const double now = Now();
    const double lifetime = Seconds(startLifetime);
    const double emissionEnd = EmissionEnd();
    // Born in (now - lifetime, now] and within the emission.
    const double from = std::max(playStart_, now - lifetime);
    const double to = std::min(now, emissionEnd);
    double count = to > from ? Seconds(rateOverTime) * (to - from) : 0.0;
    const double cycle = Seconds(duration);
    const int burst = std::max(0, burstCount);
    if (burst > 0) {
        if (loop && cycle > 0.0) {
            // Bursts at playStart + k × cycle that are still alive and were emitted.
            const double first = std::ceil((from - playStart_) / cycle - 1e-9);
            const double last = std::floor((to - playStart_) / cycle + 1e-9);
            if (last >= first) count += (last - first + 1.0) * burst;
        } else if (playStart_ <= to && now - playStart_ < lifetime) {
            count += burst;
        }
    }
    return std::min(ClampCount(count), std::max(0, maxParticles));
}

void ParticleSystem::OnEnable() {
    // Starts this system alone; those below it follow their own playOnEnable.
    if (playOnEnable) Play(false);
}

void ParticleSystem::OnDisable() { EndSilently(); }

void ParticleSystem::OnDestroy() { EndSilently(); }

// May run twice, as when a disabled system is destroyed: after the first time Unlist finds no slot
// and does nothing.
void ParticleSystem::EndSilently() {
    inCycle_ = false;
    stopped_ = false;
    cleared_ = false;
    Unlist();
}

void ParticleSystem::ForEachInCycle(const std::function<void(const ParticleSystem&)>& visit) {
    ParticleSystems::Get().ForEach(visit);
}

// Only a listed system asks for the engine's list: one that never played may go with no engine.
void ParticleSystem::Unlist() {
    if (updateSlot_ != UpdateList<ParticleSystem>::kNoSlot) ParticleSystems::Get().Remove(*this);
}

void ParticleSystem::StepOne(ParticleSystem& system) {
    if (Reached(system.AliveEnd(), system.playStart_)) Finish(system);
}

// The cycle is closed and unlisted before the action runs, so a callback may call Play again:
// resetting the flags afterwards would wipe out the new cycle. Joining the list again during its
// step, the system waits for the next one.
void ParticleSystem::Finish(ParticleSystem& system) {
    system.inCycle_ = false;
    system.stopped_ = false;
    system.cleared_ = false;
    system.Unlist();
    const ParticleStopAction action = system.stopAction;
    SceneObject& object = system.gameObject();
    // From here on the system may go away: only the object's id is used.
    switch (action) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            object.SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            Engine::Require().Destroy(object);
            break;
        case ParticleStopAction::Callback:
            SendStopped(object.Id());
            break;
    }
}

void ParticleSystem::SendStopped(ObjectId objectId) {
    // The ids are gathered first because a callback may add or remove components, which would
    // upset a walk over the object's own list.
    ScratchIds receivers;
    if (auto* object = static_cast<SceneObject*>(ObjectRegistry::Resolve(objectId))) {
        for (const auto& component : object->components()) {
            if (component->AsBehaviour()) receivers->push_back(component->Id());
        }
    }
    for (const ObjectId id : *receivers) {
        auto* behaviour = static_cast<Behaviour*>(ObjectRegistry::Resolve(id));
        // An earlier receiver may have destroyed or disabled this one.
        if (!behaviour || !behaviour->isActiveAndEnabled()) continue;
        Engine::Contain(behaviour, "OnParticleSystemStopped", [behaviour] { behaviour->OnParticleSystemStopped(); });
    }
}

STRONDEL_REGISTER_ENUM(ParticleStopAction, "ParticleStopAction")
    .Value("None", ParticleStopAction::None)
    .Value("Disable", ParticleStopAction::Disable)
    .Value("Destroy", ParticleStopAction::Destroy)
    .Value("Callback", ParticleStopAction::Callback);

STRONDEL_REGISTER(ParticleSystem, "ParticleSystem", TypeKind::Component)
    .Field("duration", &ParticleSystem::duration)
    .Field("startLifetime", &ParticleSystem::startLifetime)
    .Field("shapeRadius", &ParticleSystem::shapeRadius)
    .Field("loop", &ParticleSystem::loop)
    .Field("playOnEnable", &ParticleSystem::playOnEnable)
    .Field("stopAction", &ParticleSystem::stopAction)
    .Field("rateOverTime", &ParticleSystem::rateOverTime)
    .Field("burstCount", &ParticleSystem::burstCount)
    .Field("maxParticles", &ParticleSystem::maxParticles)
    .Action("Play", [](ParticleSystem& system) { system.Play(); })
    .Action("Stop", [](ParticleSystem& system) { system.Stop(); });

}  // namespace platform
