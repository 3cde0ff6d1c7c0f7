/*
 * Answers a skill cast by running the matching executor on this enemy's own object. SkillArrive
 * narrows the event to an active skill, asks it for its executor type and passes the untouched
 * arguments on to the executor. ExecutorOf supplies that executor from a small cache of weak
 * handles, falling back to the shell's components.
 */
#include "enemies/EnemySkillListener.h"

#include "framework/events/EventManager.h"
#include "framework/events/ExistingBus.h"
#include "platform/reflection/TypeBuilder.h"
#include "skills/ActiveSkill.h"
#include "skills/SkillArgument.h"
#include "skills/SkillExcecutor.h"

using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::Listener;

void EnemySkillListener::OnEnable() {
    if (registered) return;
    if (EventManager* bus = Orbek::Managers::ExistingBus()) {
        bus->Register(EventTypes::OnSkillCas, Listener::Of<&EnemySkillListener::SkillArrive>(this));
        registered = true;
    }
}

void EnemySkillListener::OnDisable() {
    if (registered) {
        if (EventManager* bus = Orbek::Managers::ExistingBus())
            bus->Unregister(EventTypes::OnSkillCas, Listener::Of<&EnemySkillListener::SkillArrive>(this));
    }
    // Reset even without a bus, or the next OnEnable would return early and never listen again.
    registered = false;
}

void EnemySkillListener::SkillArrive(EventArgs* args) {
    if (!gameObject().activeInHierarchy()) return;
    auto* cast = dynamic_cast<SkillArgument*>(args);
    if (!cast) return;
    auto* skill = dynamic_cast<ActiveSkill*>(cast->Skill);
    // Also covers a cast that carries no skill, since a dynamic_cast of null gives null.
    if (!skill) return;
    // The kind is resolved once per skill; an unknown executor name is logged then and the cast
    // ignored.
    const platform::TypeInfo* kind = skill->ExecutorKind();
    if (!kind) return;
    if (SkillExcecutor* executor = ExecutorOf(*kind)) executor->Execute(args);
}

SkillExcecutor* EnemySkillListener::ExecutorOf(const platform::TypeInfo& kind) {
    for (KnownExecutor& known : known_) {
        // Kinds are compared by address, so each type must have a single TypeInfo.
        if (known.kind != &kind) continue;
        // A component never changes object, so a live one is still this shell's.
        if (SkillExcecutor* executor = known.executor.Get()) return executor;
        // The executor is gone; emptying the slot lets the loop below reuse it and keeps one slot
        // per kind.
        known.kind = nullptr;
        break;
    }
    SkillExcecutor* executor = SkillExcecutor::GetOrAddExecutor(gameObject(), kind);
    if (!executor) return nullptr;
    for (KnownExecutor& known : known_) {
        // Takes the first slot that is unused or whose executor was destroyed. With four live
        // kinds stored, a fifth is still returned but looked up again on every cast.
        if (known.kind == nullptr || !known.executor) {
            known = {&kind, platform::Handle<SkillExcecutor>(executor)};
            break;
        }
    }
    return executor;
}

STRONDEL_REGISTER(EnemySkillListener, "EnemySkillListener", platform::TypeKind::Component)
    .Field("SkillEvent", &EnemySkillListener::SkillEvent);
