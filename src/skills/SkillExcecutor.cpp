/*
 * Gives a target object the executor component of a requested kind. FindKind resolves a class name
 * through the type registry; the overload taking a resolved kind then reuses a matching component
 * or creates one. Either step can end in null, so callers must check the result.
 */
#include "skills/SkillExcecutor.h"

#include <memory>
#include <string>

#include "platform/base/Log.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/reflection/TypeRegistry.h"

const platform::TypeInfo* SkillExcecutor::FindKind(std::string_view executorClass) {
    const platform::TypeInfo* kind = platform::TypeRegistry::Find(executorClass);
    // A name registered for something other than a component, such as a data asset, is refused
    // like an unknown one.
    if (!kind || kind->kind() != platform::TypeKind::Component) {
        platform::Log::Error("SkillExcecutor: no executor kind named \"" + std::string(executorClass) + "\"");
        return nullptr;
    }
    return kind;
}

SkillExcecutor* SkillExcecutor::GetOrAddExecutor(platform::SceneObject& target, std::string_view executorClass) {
    const platform::TypeInfo* kind = FindKind(executorClass);
    return kind ? GetOrAddExecutor(target, *kind) : nullptr;
}

SkillExcecutor* SkillExcecutor::GetOrAddExecutor(platform::SceneObject& target, const platform::TypeInfo& kind) {
    // The first match is reused, so repeated casts on one target do not pile up components.
    for (const auto& component : target.components()) {
        if (kind.IsInstance(*component)) {
            if (auto* executor = dynamic_cast<SkillExcecutor*>(component.get())) return executor;
        }
    }
    // SkillExcecutor itself is registered, yet its pure Execute means it cannot be instantiated.
    if (!kind.CanCreate()) {
        platform::Log::Error("SkillExcecutor: the executor kind \"" + kind.name() + "\" cannot be created");
        return nullptr;
    }
    std::unique_ptr<platform::Component> made = kind.CreateComponent();
    // Tested before attaching, so a component of the wrong type is destroyed with `made` and never
    // reaches the target.
    if (!dynamic_cast<SkillExcecutor*>(made.get())) {
        platform::Log::Error("SkillExcecutor: \"" + kind.name() + "\" is not an executor kind");
        return nullptr;
    }
    // None when its own callbacks destroyed it.
    return dynamic_cast<SkillExcecutor*>(target.AddComponent(std::move(made)).Get());
}

STRONDEL_REGISTER(SkillExcecutor, "SkillExcecutor", platform::TypeKind::Component);
