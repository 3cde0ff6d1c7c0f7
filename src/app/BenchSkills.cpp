/*
 * Hands the skills named by kArea and kDot to the player with their damage range set to zero, and
 * throws if the level or its content lacks what that needs.
 */
#include "app/BenchSkills.h"

#include <stdexcept>
#include <string>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "skills/ActiveSkill.h"
#include "skills/SkillContainer.h"

namespace app {

// The skills are handled one at a time, so when the second is missing the first has already been
// added before the throw.
void BenchSkills::Give() {
    SkillContainer* container = SkillContainer::TryInstance();
    auto* bus = Orbek::Managers::MainManager::ExistingBus();
    if (!container || !bus) throw std::runtime_error("the level has no skill container or event bus");
    for (const char* name : {kArea, kDot}) {
        ActiveSkill* found = nullptr;
        for (const auto& skill : container->activeSkillsAvailable)
            if (skill && skill->name == name) found = skill.Get();
        if (!found) throw std::runtime_error(std::string("the content has no active skill ") + name);
        found->minValue = found->maxValue = 0.0f;
        container->activeSkills.emplace_back(found);
        bus->InvokeEvent(EventTypes::OnActiveSkillAdded);
        found->AddLevelAndSave();
    }
}

}  // namespace app
