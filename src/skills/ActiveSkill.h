#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "platform/base/LayerMask.h"
#include "platform/objects/Handle.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/scenes/Template.h"
#include "skills/IActiveSkill.h"
#include "skills/ISkill.h"
#include "skills/IncrementingProperty.h"
#include "skills/SkillArgument.h"

namespace platform {
class TypeInfo;
}

// The base of every active skill; its value is the skill's damage.
class ActiveSkill : public IncrementingProperty, public IActiveSkill, public ISkill {
public:
    // The effect, instantiated once when the skill is first gained.
    platform::Handle<platform::Template> AttackFXPrefab;
    platform::Handle<platform::ParticleSystem> AttackFX;
    glm::vec3 AttackSkillOffset{0.0f};
    // Push strength of an area hit; 0: no push.
    float ExplosionStrength = 0.0f;
    // Seconds from the cast to the damage at each target.
    float SkillHitDelay = 0.0f;
    // Seconds from the cast to the start of the effect.
    float FxExecuteDelay = 0.0f;
    // The cast runs on the caster itself instead of going out to every enemy.
    bool selfTargeted = false;
    // Damage over time: the effect runs for GetDuration and then stops.
    bool isDOT = false;
    // Game time of the last cast.
    float lastCast = 0.0f;
    std::unique_ptr<SkillArgument> Argument;
    platform::LayerMask EffectingLayer;

    // Cool-down left, in seconds of game time; negative once it has passed.
    float timeLeftToNextCast();

    // The executor kind named by ExecutorClass, resolved on the first request and kept: every
    // enemy answers every cast, so the name is not looked up (nor its string built) per enemy.
    // Null, logged once, when no executor kind has that name.
    const platform::TypeInfo* ExecutorKind();

protected:
    ActiveSkill() = default;

    // The skill's record as its own kind: made on the first cast (or when it is of another kind)
    // and kept for later casts.
    template <class A>
    A& ArgumentOf() {
        auto* typed = dynamic_cast<A*>(Argument.get());
        if (!typed) {
            auto made = std::make_unique<A>();
            typed = made.get();
            Argument = std::move(made);
        }
        return *typed;
    }
    // What every cast writes after the kind's own values: the skill, the caster and the layers.
    void StampArgument(SkillArgument& argument, platform::SceneObject& caster);

private:
    const platform::TypeInfo* executorKind_ = nullptr;
    bool executorResolved_ = false;
};
