/*
 * Runs the player's active skills as self-renewing timer chains. A new-skill event makes
 * OnNewActiveSkillAdded instantiate the skill's effect and start its chain; each CastNSchedule
 * then starts the effect, fills the skill's record, delivers it to an executor on the player or to
 * the event bus, and books the next cast. Timer ids collect in workingDelayers, so disabling or
 * destroying the component breaks the chains. Separate listeners show and hide the aura object as
 * turret mode and the passive skill change.
 */
#include "skills/PlayerSkillExecuter.h"

#include <algorithm>
#include <exception>
#include <type_traits>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "framework/events/IntArgs.h"
#include "framework/timers/Delayer.h"
#include "platform/base/Log.h"
#include "platform/loop/Time.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/scenes/Template.h"
#include "play/GameParameters.h"
#include "skills/ActiveSkill.h"
#include "skills/SkillArgument.h"
#include "skills/SkillContainer.h"
#include "skills/SkillExcecutor.h"
#include "visuals/CharacterSkillOffset.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::EventRunner;
using Orbek::Managers::Events::IntArgs;
using Orbek::Managers::Events::Listener;
using Orbek::Utility::Delayer;

namespace {

// The timers' closures hold two handles: small and trivially copyable, so std::function keeps
// them in its own storage and a cast allocates nothing for its timers.
using SelfHandle = platform::Handle<PlayerSkillExecuter>;
using SkillHandle = platform::Handle<ActiveSkill>;
static_assert(std::is_trivially_copyable_v<SelfHandle> && sizeof(SelfHandle) + sizeof(SkillHandle) <= 16);

// The match is exact and picks parent, placement and events, so renaming one of these skill assets
// changes how it is cast.
bool Named(const ActiveSkill& skill, const char* name) { return skill.name == name; }

}  // namespace

void PlayerSkillExecuter::OnStart() {
    if (EventManager* bus = MainManager::ExistingBus()) {
        bus->Register(NewSkillEvent, Listener::Of<&PlayerSkillExecuter::OnNewActiveSkillAdded>(this), true);
        bus->Register(EventTypes::TurretModeActivated, Listener::Of<&PlayerSkillExecuter::TurretOn>(this), true);
        bus->Register(EventTypes::TurretModeDeactivated, Listener::Of<&PlayerSkillExecuter::TurretOff>(this), true);
        bus->Register(EventTypes::OnPassiveSkillAdded, Listener::Of<&PlayerSkillExecuter::PassiveSkillAdded>(this),
                      true);
    }
    // Looked up once; without this component new effects use the skill's own offset alone.
    skillOffset = gameObject().GetComponentInChildren<CharacterSkillOffset>(true);
}

void PlayerSkillExecuter::OnDisable() { CancelWorkingDelayers(); }

void PlayerSkillExecuter::OnDestroy() { CancelWorkingDelayers(); }

// Cancelling the pending cast timer ends a skill's chain, because each cast is booked by the one
// before it. Nothing here books it again on enable.
void PlayerSkillExecuter::CancelWorkingDelayers() {
    for (std::int32_t id : workingDelayers) Delayer::CancelDelay(id);
    workingDelayers.clear();
}

void PlayerSkillExecuter::TurretOn(EventArgs*) {
    // Until the passive has been added the aura is left alone, so leaving turret mode cannot show
    // an aura the player does not have.
    if (auraadded)
        if (platform::SceneObject* aura = AuraSkill.Get()) aura->SetActive(false);
    turretmode = true;
}

void PlayerSkillExecuter::TurretOff(EventArgs*) {
    if (auraadded)
        if (platform::SceneObject* aura = AuraSkill.Get()) aura->SetActive(true);
    turretmode = false;
}

void PlayerSkillExecuter::PassiveSkillAdded(EventArgs* args) {
    auto* index = dynamic_cast<IntArgs*>(args);
    // Only index 0 unlocks the aura; other passives and other record types are ignored.
    if (!index || index->value != 0) return;
    // If the passive arrives during turret mode the aura stays hidden, and auraadded lets
    // TurretOff show it later.
    if (!turretmode)
        if (platform::SceneObject* aura = AuraSkill.Get()) aura->SetActive(true);
    auraadded = true;
}

void PlayerSkillExecuter::OnNewActiveSkillAdded(EventArgs*) {
    SkillContainer* container = SkillContainer::TryInstance();
    if (!container || container->activeSkills.empty()) return;
    // Only the last entry is looked at, so the container must append the new skill before this
    // event is raised.
    ActiveSkill* skill = container->activeSkills.back().Get();
    if (!skill) return;
    // An entry in skillFX means the chain was already started, so a repeated event cannot start a
    // second one. A skill without a prefab is not started here.
    if (skillFX.count(skill->name) || !skill->AttackFXPrefab) return;

    // The skill's authored offset and the character's own offset add up, so one skill can fit
    // differently built characters.
    const glm::vec3 offset = skill->AttackSkillOffset + (skillOffset ? skillOffset->SkillOffset : glm::vec3(0.0f));
    platform::Transform* parent = &transform();
    if (Named(*skill, "FLAME THROWER")) {
        parent = TrainSides.empty() || !TrainSides.front() ? nullptr : &TrainSides.front()->transform();
    } else if (Named(*skill, "NOVA EXPLOSION") || Named(*skill, "BULLET RAIN")) {
        parent = Train ? &Train->transform() : nullptr;
    }
    // Returning before skillFX gets an entry lets a later event try this skill again.
    if (!parent) {
        platform::Log::Error("PlayerSkillExecuter: no train to attach the effect of \"" + skill->name +
                             "\" to; the skill is not cast");
        return;
    }
    platform::SceneObject& instance = *skill->AttackFXPrefab->Instantiate(*parent, false);
    platform::Transform& placed = instance.transform();
    if (Named(*skill, "BULLET RAIN")) {
        placed.SetLocalPosition({0.0f, 0.0f, 30.0f});
    } else {
        // The flame thrower begins at zero scale, and nothing in this class enlarges it.
        if (Named(*skill, "FLAME THROWER")) placed.SetLocalScale(glm::vec3(0.0f));
        placed.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        placed.SetLocalPosition(offset);
    }
    platform::Handle<platform::ParticleSystem> fx = instance.GetComponentInChildren<platform::ParticleSystem>(true);
    // The entry is made even if the prefab holds no particle system; the handle is then empty, but
    // the name still blocks a second start.
    skillFX[skill->name] = fx;
    skillFXInstance = fx;
    skill->AttackFX = fx;
    CastNSchedule(*skill, true);
}

// One link of a skill's chain. With first set it only books the real cast 0.1 seconds later;
// otherwise it casts now and books its successor after the cool-down.
void PlayerSkillExecuter::CastNSchedule(ActiveSkill& skill, bool first) {
    GameParameters* parameters = GameParameters::TryInstance();
    // Once the game is won or lost no further timer is booked, which ends the chain for good.
    if (parameters && (parameters->State == GameState::Win || parameters->State == GameState::Fail)) return;
    skill.lastCast = platform::Time::GameTime();
    const SelfHandle self(this);
    const SkillHandle cast(&skill);
    if (first) {
        Delayer::Delay(
            *this, 0.1f,
            [self, cast] {
                // Both handles are resolved when the timer fires, so if the executer or the skill
                // is gone by then the chain simply stops.
                if (PlayerSkillExecuter* e = self.Get())
                    if (ActiveSkill* s = cast.Get()) e->CastNSchedule(*s, false);
            },
            &workingDelayers);
        return;
    }

    const auto found = skillFX.find(skill.name);
    skillFXInstance = found != skillFX.end() ? found->second : platform::Handle<platform::ParticleSystem>();
    // A delayed start calls StartEffect even without a particle system, so its event is still
    // raised; an immediate start needs a live effect.
    if (skill.FxExecuteDelay > 0.0f) {
        Delayer::Delay(
            *this, skill.FxExecuteDelay,
            [self, cast] {
                if (PlayerSkillExecuter* e = self.Get())
                    if (ActiveSkill* s = cast.Get()) e->StartEffect(*s);
            },
            &workingDelayers);
    } else if (skillFXInstance) {
        StartEffect(skill);
    }

    // The record is filled after an undelayed effect start, and its values are those of the
    // skill's level at this moment.
    SkillArgument* argument = skill.CreateEffectArgument(gameObject());
    // A listener that fails ends the dispatch (and is logged here), but never the skill's cycle.
    try {
        if (argument) {
            // A self-targeted skill goes straight to one executor on the player; the others are
            // announced on the bus for listeners to answer.
            if (skill.selfTargeted) {
                if (SkillExcecutor* executor = GetOrAddSelfExcecutor(*argument)) executor->Execute(argument);
            } else if (EventManager* bus = MainManager::ExistingBus()) {
                bus->InvokeEvent(EventTypes::OnSkillCas, argument);
            }
        }
    } catch (const std::exception& error) {
        platform::Log::Exception("PlayerSkillExecuter cast of " + skill.name, error);
    }
    // The cast's own callbacks may have ended this executor.
    if (!self) return;

    RestartBlend(0.0f, 1.0f);
    // A lasting skill blends back and ends its effect after its duration, while a single hit
    // blends back after one second and has no effect to stop.
    if (skill.isDOT) {
        const float duration = skill.GetDuration();
        Delayer::Delay(
            *this, duration,
            [self] {
                if (PlayerSkillExecuter* e = self.Get()) e->RestartBlend(1.0f, 0.0f);
            },
            &workingDelayers);
        // Not recorded: disabling the executor does not cancel the end of a running effect.
        Delayer::Delay(*this, duration, [self, cast] {
            if (PlayerSkillExecuter* e = self.Get())
                if (ActiveSkill* s = cast.Get()) e->EndDot(*s);
        });
    } else {
        Delayer::Delay(
            *this, 1.0f,
            [self] {
                if (PlayerSkillExecuter* e = self.Get()) e->RestartBlend(1.0f, 0.0f);
            },
            &workingDelayers);
    }
    // The cool-down counts from this cast, not from the end of its effect: with duration 3 and
    // cool-down 5 the next cast comes 2 seconds after the effect ends. The lower bound matters
    // because a skill without an authored CoolDown returns 0.
    Delayer::Delay(
        *this, std::max(skill.GetNextCastTime(), kShortestCoolDown),
        [self, cast] {
            if (PlayerSkillExecuter* e = self.Get())
                if (ActiveSkill* s = cast.Get()) e->CastNSchedule(*s, false);
        },
        &workingDelayers);
}

// The event is raised whether or not a particle system is there to play, so its listeners do not
// depend on the visuals.
void PlayerSkillExecuter::StartEffect(const ActiveSkill& skill) {
    if (platform::ParticleSystem* fx = skillFXInstance.Get()) fx->Play();
    if (Named(skill, "FLAME THROWER")) {
        EventRunner::FlameThrowUse();
    } else if (Named(skill, "NOVA EXPLOSION")) {
        EventRunner::NovaActive();
    } else if (Named(skill, "BULLET RAIN")) {
        EventRunner::BulletRainActive();
    }
}

// Reached only for skills with isDOT set. Bullet rain has a start event but no matching stop event
// here.
void PlayerSkillExecuter::EndDot(const ActiveSkill& skill) {
    if (platform::ParticleSystem* fx = skillFXInstance.Get()) fx->Stop();
    if (Named(skill, "FLAME THROWER")) {
        EventRunner::FlameThrowStop();
    } else if (Named(skill, "NOVA EXPLOSION")) {
        EventRunner::NovaDisabled();
    }
}

SkillExcecutor* PlayerSkillExecuter::GetOrAddSelfExcecutor(SkillArgument& args) {
    // Any executor the player carries serves, whatever its kind; the executor itself ignores a
    // record that is not its own.
    if (auto* any = gameObject().GetComponent<SkillExcecutor>()) return any;
    auto* skill = dynamic_cast<ActiveSkill*>(args.Skill);
    const platform::TypeInfo* kind = skill ? skill->ExecutorKind() : nullptr;
    // A null result makes the caller skip this cast's execution, but the cool-down timer is still
    // booked.
    return kind ? SkillExcecutor::GetOrAddExecutor(gameObject(), *kind) : nullptr;
}

void PlayerSkillExecuter::RestartBlend(float begin, float end) {
    // This stops every routine on the component, not just the last blend, so another routine
    // started here would be cut off at each cast.
    StopAllRoutines();
    // An inactive or disabled component starts no new blend, though the old one has already been
    // stopped.
    if (gameObject().activeInHierarchy() && enabled()) StartRoutine(BlendLerp(begin, end, 0.01f));
}

// Restarts the run animation at the end of the frame, then waits until the duration has passed.
// With 0.01 seconds, a frame of 0.016 adds 1.6 to progress, so a single pass is enough.
platform::Routine PlayerSkillExecuter::BlendLerp(float, float, float duration) {
    co_await platform::EndOfFrame{};
    if (platform::Animator* a = anim.Get()) a->Play("RunWalk");
    float progress = 0.0f;
    while (progress < 1.0f) {
        // A duration of zero or less completes in one step instead of dividing by zero.
        progress += duration > 0.0f ? platform::Time::DeltaTime() / duration : 1.0f;
        co_await platform::EndOfFrame{};
    }
}

// Runtime state such as skillFX, turretmode and workingDelayers is not among the registered
// fields.
STRONDEL_REGISTER(PlayerSkillExecuter, "PlayerSkillExecuter", platform::TypeKind::Component)
    .Field("NewSkillEvent", &PlayerSkillExecuter::NewSkillEvent)
    .Field("TrainSides", &PlayerSkillExecuter::TrainSides)
    .Field("Train", &PlayerSkillExecuter::Train)
    .Field("AuraSkill", &PlayerSkillExecuter::AuraSkill)
    .Field("anim", &PlayerSkillExecuter::anim)
    .Method("TurretOn", &PlayerSkillExecuter::TurretOn)
    .Method("TurretOff", &PlayerSkillExecuter::TurretOff)
    .Method("PassiveSkillAdded", &PlayerSkillExecuter::PassiveSkillAdded)
    .Method("OnNewActiveSkillAdded", &PlayerSkillExecuter::OnNewActiveSkillAdded);
