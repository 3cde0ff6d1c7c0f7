#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/events/EventTypes.h"
#include "platform/loop/Routine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/ParticleSystem.h"

namespace Orbek::Managers::Events {
class EventArgs;
}
class ActiveSkill;
class CharacterSkillOffset;
class SkillArgument;
class SkillExcecutor;

// Sits on the player and casts every owned active skill on its own cool-down: a new skill gets its
// effect set up once (on the player, the train or the train's side), is cast 0.1 s later and then
// again after each cool-down, read at every cast. A cast runs on the player itself (self-targeted)
// or goes out to every enemy as OnSkillCas. The cycle of a skill ends when a cast finds the level
// won or lost, or when this executor is disabled or destroyed (which cancels its recorded delays).
// It also shows the field-damage aura while that passive is owned and the player is not in the
// turret, and raises the events that switch the train's flames, the nova and the bullet rain.
//
// One effect field (skillFXInstance) is shared by all skills: a delayed effect start or a
// damage-over-time end acts on what the latest cast of any skill left there.
//
// Cost: per cast, one record refill, one raise and four timers whose closures are two handles
// (no allocation for them); nothing per frame except the animation routine around a cast.
class PlayerSkillExecuter : public platform::Behaviour {
public:
    EventTypes NewSkillEvent = EventTypes::OnActiveSkillAdded;
    std::vector<std::int32_t> workingDelayers;
    std::map<std::string, platform::Handle<platform::ParticleSystem>, std::less<>> skillFX;
    platform::Handle<platform::ParticleSystem> skillFXInstance;
    platform::Handle<CharacterSkillOffset> skillOffset;
    std::vector<platform::Handle<platform::SceneObject>> TrainSides;
    platform::Handle<platform::SceneObject> Train;
    platform::Handle<platform::SceneObject> AuraSkill;
    platform::Handle<platform::Animator> anim;
    bool auraadded = false;
    bool turretmode = false;

    void TurretOn(Orbek::Managers::Events::EventArgs* args);
    void TurretOff(Orbek::Managers::Events::EventArgs* args);
    void PassiveSkillAdded(Orbek::Managers::Events::EventArgs* args);
    void OnNewActiveSkillAdded(Orbek::Managers::Events::EventArgs* args);
    void CastNSchedule(ActiveSkill& skill, bool first);
    SkillExcecutor* GetOrAddSelfExcecutor(SkillArgument& args);
    platform::Routine BlendLerp(float begin, float end, float duration);

    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The shortest cool-down: one of 0 or less would cast again inside its own call without end.
    static constexpr float kShortestCoolDown = 1.0f / 60.0f;

private:
    void CancelWorkingDelayers();
    // Plays whatever skillFXInstance holds and raises the named skill's start event.
    void StartEffect(const ActiveSkill& skill);
    void EndDot(const ActiveSkill& skill);
    void RestartBlend(float begin, float end);
};
