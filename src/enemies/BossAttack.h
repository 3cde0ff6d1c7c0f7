#pragma once

#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"

namespace platform {
class Animator;
}

namespace Orbek::Strondel {

class BossBase;
class BossSkill;

// The boss's skill loop: at every pass the "Attack" trigger and a cast of each skill that is ready,
// then the next pass after the first skill's cool-down (game time). A loop ends when the boss is
// inactive, dead or gone, so a dead boss calls no more enemies; an empty list runs no loop.
class BossAttack : public platform::Behaviour {
public:
    // A first cool-down that is not a positive number is read as this (seconds).
    static constexpr float kFallbackCooldown = 1.0f;

    platform::Handle<platform::Animator> _animator;
    platform::Handle<BossBase> Boss;
    std::vector<platform::Handle<BossSkill>> SkillList;

    // Resets the skills and starts a loop.
    void startLoop();
    void resetSkills();
    // One pass, and the next scheduled.
    void CastSkill();

    void OnDisable() override;

private:
    bool reportedCooldown_ = false;
    bool reportedEmpty_ = false;
};

}  // namespace Orbek::Strondel
