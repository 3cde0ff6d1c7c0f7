#pragma once

#include <optional>
#include <vector>

#include "enemies/PushEventArgument.h"
#include "enemies/SlowDownEventArgument.h"
#include "platform/loop/Routine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "skills/ActiveSkillSpawnEventArgs.h"
#include "skills/CircularDirectDamageArgument.h"
#include "skills/ISkillSpaw.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

// A shield the spawn skill places. It follows the player, but its work stays where it was cast:
// every `sequence` seconds for the record's duration it slows and damages (a share of the damage)
// everything within range of the casting point; at the end it deals the whole damage once more
// and pushes them away. It shows one rotating effect per skill level.
//
// The ending comes from a timed call after the duration or from its particle system reporting a
// stop, whichever runs (both may). A shield taken back early keeps no pending ending for its next
// placement.
class EnergyShield : public platform::Behaviour, public ISkillSpaw {
public:
    std::optional<ActiveSkillSpawnEventArgs> Sparguments;
    CircularDirectDamageArgument DirectDamageArgs;
    PushEventArgument PushArgs;
    SlowDownEventArgument SlowArgument;
    float sequence = 0.2f;
    platform::Handle<platform::SceneObject> Player;
    std::vector<platform::Handle<platform::SceneObject>> rotatingFX;
    bool registered = false;

    void OnStart(Orbek::Managers::Events::EventArgs* args);
    void SetArgs(SkillArgument* Arg) override;
    void OnParticleSystemStopped() override;

    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The tick's share of the damage: never more than the whole damage.
    static float ShareOf(float damage, float duration, float sequence);

private:
    platform::Routine ShieldRoutine();
    void FindPlayer();

    float fullDamage_ = 0.0f;
};
