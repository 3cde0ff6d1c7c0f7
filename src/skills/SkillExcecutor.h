#pragma once

#include <string_view>

#include "framework/events/EventArgs.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/SceneObject.h"

namespace platform {
class TypeInfo;
}

// Carries out one cast on the scene object it sits on.
class SkillExcecutor : public platform::Behaviour {
public:
    virtual void Execute(Orbek::Managers::Events::EventArgs* Args) = 0;

    // The target's executor of the kind registered under `executorClass`, added to the target when
    // it has none. Null (with a log line) when no executor kind has that name.
    static SkillExcecutor* GetOrAddExecutor(platform::SceneObject& target, std::string_view executorClass);
    // The same with the kind already resolved (see ActiveSkill::ExecutorKind).
    static SkillExcecutor* GetOrAddExecutor(platform::SceneObject& target, const platform::TypeInfo& kind);
    // The executor kind registered under `executorClass`, or null with a log line.
    static const platform::TypeInfo* FindKind(std::string_view executorClass);

protected:
    SkillExcecutor() = default;
};
