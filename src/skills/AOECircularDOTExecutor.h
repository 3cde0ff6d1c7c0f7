#pragma once

#include <glm/vec3.hpp>

#include "enemies/ILife.h"
#include "skills/InterfaceRef.h"
#include "skills/SkillExcecutor.h"

class AOECircularDOTEventArgs;

// A damage-over-time area cast on the enemy it sits on: a tick now, then one every interval while
// the duration left (lowered by the interval at each later tick) stays above 0; each tick hits only
// if the enemy is then in range, on an affected layer and inside the sector. The last tick stops the
// skill's effect. A second cast during the ticks restarts the duration and starts a second chain;
// both lower the same duration left. A chain whose caster is gone (the level it was cast in has
// ended) stops quietly.
//
// Cost: one owner-bound timer per enemy per tick, whose closure is a single handle (no allocation).
class AOECircularDOTExecutor : public SkillExcecutor {
public:
    InterfaceRef<ILife> LifeHandler;
    float float_tempAngle = 0.0f;
    AOECircularDOTEventArgs* args = nullptr;
    glm::vec3 v3_Temp{0.0f};
    float durationLeft = 0.0f;

    void Execute(Orbek::Managers::Events::EventArgs* Args) override;
    void ExecuteLoop(AOECircularDOTEventArgs* record, bool repetive);
    bool IsInRange();
    bool IsInDirectionRange();

    // The shortest tick: an interval of 0 or less would re-run the chain inside its own call
    // without end, so the chain waits at least one frame of 60.
    static constexpr float kShortestInterval = 1.0f / 60.0f;
};
