#pragma once

#include <cstdint>
#include <functional>

#include "platform/objects/Behaviour.h"

namespace platform {

template <class T>
class UpdateList;

// What a particle system does once it has stopped and its last particle has died.
enum class ParticleStopAction {
    None,
    Disable,   // deactivates its object
    Destroy,   // destroys its object (at the end of the frame)
    Callback,  // calls OnParticleSystemStopped on the live behaviours of its object
};

// An effect the renderer draws as billboards; this is its logic, on scaled game time.
//
// A cycle: Play starts emitting at time 0 (a system that is playing starts over, so a muzzle
// flash played at every shot flashes at every shot). A system that does not loop emits for
// `duration` seconds; one that loops emits until stopped. Stop ends the emission early. Particles
// live `startLifetime` seconds, so the system is alive until `startLifetime` after its emission
// ended; then it is stopped and its stop action runs, once per cycle, from the frame update.
// isPlaying reads true from Play until then, or until Stop.
//
// Durations and lifetimes are read while the cycle runs: setting them on a playing system (a
// pooled effect reused with new timings) moves the end of the cycle in progress. Negative or
// non-finite values count as 0.
//
// Play and Stop act on the system and, unless told otherwise, on every particle system below it
// in the hierarchy; each child keeps its own timings and stop action. A system whose object is
// inactive, or that is disabled, does not play. Deactivation, disabling and destruction end the
// cycle silently: no stop action.
//
// Cost: only systems in a cycle are visited by the frame update; Play and Stop walk the
// hierarchy below the system without allocating.
class ParticleSystem final : public Behaviour {
public:
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    float duration = 1.0f;
    float startLifetime = 1.0f;
    float shapeRadius = 1.0f;
    bool loop = false;
    bool playOnEnable = false;
    ParticleStopAction stopAction = ParticleStopAction::None;
    // Emission: particles per second while emitting, plus a burst at the start of each cycle
    // (and of each loop of a looping system), never more than maxParticles alive.
    float rateOverTime = 10.0f;
    int burstCount = 0;
    int maxParticles = 1000;

    void Play() { Play(true); }
    void Play(bool withChildren);
    void Stop() { Stop(true, StopBehavior::StopEmitting); }
    void Stop(bool withChildren, StopBehavior behavior = StopBehavior::StopEmitting);

    // From Play until the last particle died, or until Stop.
    bool isPlaying() const;
    bool isEmitting() const;
    bool isStopped() const { return !IsAlive(false); }
    // Particles may still be alive (this system, or one below it).
    bool IsAlive(bool withChildren = true) const;
    // Seconds of emission in this cycle (within the current loop for a looping system).
    float time() const;
    // How many cycles have started; the renderer restarts its particles when it changes.
    int playCount() const { return playCount_; }

    // For the renderer: particles emitted since the cycle started, and those alive now (emitted
    // less than startLifetime ago, capped at maxParticles). Particle k of the steady emission
    // was born 1 / rateOverTime × k seconds after its emission started.
    int EmittedCount() const;
    int ParticleCount() const;

    // For the renderer: every system in a cycle, in the order its cycle began. `visit` must not
    // call game code.
    static void ForEachInCycle(const std::function<void(const ParticleSystem&)>& visit);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class UpdateList<ParticleSystem>;
    friend class ParticleSystems;

    void PlaySelf();
    void StopSelf(StopBehavior behavior);
    // Game time at which the emission ends (infinite while a looping system emits).
    double EmissionEnd() const;
    double AliveEnd() const;
    void EndSilently();
    void Unlist();
    static void StepOne(ParticleSystem& system);
    static void Finish(ParticleSystem& system);
    static void SendStopped(ObjectId object);

    bool inCycle_ = false;
    bool stopped_ = false;  // Stop was called during this cycle
    bool cleared_ = false;
    int playCount_ = 0;
    double playStart_ = 0.0;
    double stopTime_ = 0.0;
    std::uint32_t updateSlot_ = UINT32_MAX;
};

}  // namespace platform
