#pragma once

#include <array>

#include "framework/events/EventTypes.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"

namespace platform {
class TypeInfo;
}
class SkillExcecutor;

namespace Orbek::Managers::Events {
class EventArgs;
}

// The enemy's side of a cast: every living enemy runs the cast skill's executor on itself, adding
// the executor to its shell the first time. The executor decides whether this enemy is affected.
class EnemySkillListener : public platform::Behaviour {
public:
    // Authored; the listener always answers OnSkillCas.
    EventTypes SkillEvent = EventTypes::OnSkillCas;
    bool registered = false;

    void SkillArrive(Orbek::Managers::Events::EventArgs* args);

    void OnEnable() override;
    void OnDisable() override;

private:
    // The shell's executor of each kind found so far: every cast reaches every enemy, and looking
    // through the shell's components for the kind each time costs a cast on each of them.
    struct KnownExecutor {
        const platform::TypeInfo* kind = nullptr;
        platform::Handle<SkillExcecutor> executor;
    };
    SkillExcecutor* ExecutorOf(const platform::TypeInfo& kind);
    std::array<KnownExecutor, 4> known_{};
};
