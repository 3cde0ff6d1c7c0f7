/*
 * Shows one skill on its icon and texts and applies it when pressed. Enabling the button redraws
 * it and stops time; disabling it sets time running again. OnSelect first claims the choice, then
 * raises the events tied to the skill's name, adds the skill to the container if it is new, raises
 * its level, and last returns the game to Playing. That order matters, because the first events
 * must go out before the level changes.
 */
#include "hud/SkillUpgradeButton.h"

#include <string>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "framework/events/IntArgs.h"
#include "hud/HudText.h"
#include "hud/SkillButtonAssigner.h"
#include "levelflow/MenuManager.h"
#include "platform/loop/Time.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/GameParameters.h"
#include "player/HealthArg.h"
#include "services/HapticController.h"
#include "skills/ActiveSkill.h"
#include "skills/IncrementingProperty.h"
#include "skills/PassiveSkill.h"
#include "skills/SkillContainer.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::EventRunner;

namespace {

// Null when the main manager, the menu manager or the text is missing; callers then leave the
// heading alone.
platform::UiText* StartingSkillText() {
    MainManager* main = MainManager::Existing();
    Orbek::Managers::MenuManager* menus = main ? main->MenuManager() : nullptr;
    return menus ? menus->StartingSkillText.Get() : nullptr;
}

}  // namespace

void SkillUpgradeButton::OnAwake() {
    if (IncrementingProperty* skill = Skill.Get()) Set(skill);
}

void SkillUpgradeButton::OnEnable() {
    chosen_ = false;
    if (platform::UiText* heading = StartingSkillText()) heading->gameObject().SetActive(true);
    // Redrawn on each enable, since the skill's level may have risen since it was last set.
    if (IncrementingProperty* skill = Skill.Get()) Set(skill);
    platform::Time::SetTimeScale(0.0f);
}

void SkillUpgradeButton::OnDisable() { platform::Time::SetTimeScale(1.0f); }

void SkillUpgradeButton::Set(IncrementingProperty* skill) {
    Skill = skill;
    // Null empties Skill but leaves the old icon and texts in place; a press then does nothing.
    if (!skill) return;
    if (platform::UiImage* icon = IconImg.Get()) icon->SetSprite(skill->Icon);
    if (platform::UiText* name = Name.Get()) name->SetText(HudText::Upper(skill->name));
    if (platform::UiText* def = Def.Get()) def->SetText(skill->Definition);
    // Shows the level after the choice: a skill at level 2 reads "3". The cast comes first, so the
    // sum is made in long long.
    if (platform::UiText* lvl = Lvl.Get()) lvl->SetText(std::to_string(static_cast<long long>(skill->Level) + 1));
}

void SkillUpgradeButton::OnSelect() {
    IncrementingProperty* skill = Skill.Get();
    // An empty button returns before TakeChoice, so pressing it does not use up the panel's
    // choice.
    if (!skill) return;
    // One choice per appearance of the panel, however many presses reach it.
    if (SkillButtonAssigner* panel = gameObject().GetComponentInParent<SkillButtonAssigner>()) {
        if (!panel->TakeChoice()) return;
    } else {
        if (chosen_) return;
        chosen_ = true;
    }
    Orbek::Utility::HapticController::Medium();
    if (platform::UiText* heading = StartingSkillText()) heading->gameObject().SetActive(false);

    // These listeners see the level before the choice.
    const std::string& name = skill->name;
    // Matched on the exact skill name: a skill spelled differently here gets no event from this
    // chain, but is still added and levelled below.
    if (name == "FIELD DAMAGE") {
        EventRunner::OnPassiveSkillAdded(0);
    } else if (name == "BULLET RAIN" || name == "NOVA EXPLOSION") {
        EventRunner::UpgradeCam();
    } else if (name == "SIDE GUNNER") {
        EventRunner::SideGunUpgrade();
        EventRunner::UpgradeCam();
    } else if (name == "FIRE RATE") {
        EventRunner::MainTurretUpdated();
        EventRunner::UpgradeCam();
    } else if (name == "FLAME THROWER") {
        EventRunner::FlameThrowerAdded();
        EventRunner::UpgradeCam();
    }

    SkillContainer* container = SkillContainer::TryInstance();
    if (auto* active = dynamic_cast<ActiveSkill*>(skill)) {
        // An owned skill is not added twice and only gains a level. The event goes out for a new
        // active skill, after it is in the list, so listeners can find it there.
        if (container && !container->Owns(active)) {
            container->activeSkills.emplace_back(active);
            if (EventManager* bus = MainManager::ExistingBus()) bus->InvokeEvent(EventTypes::OnActiveSkillAdded);
        }
    } else if (auto* passive = dynamic_cast<PassiveSkill*>(skill)) {
        // A new passive is added without an event of its own.
        if (container && !container->Owns(passive)) container->PassiveSkills.emplace_back(passive);
    }
    // The add's listeners may have ended anything; the skill is a data asset and stays.
    skill->AddLevelAndSave();

    // A change of 0 sent to the health listeners. It is a local, so the pointer is valid only
    // until this method returns.
    HealthArg unchanged(0.0f, HealtChangeType::Constant);
    if (EventManager* bus = MainManager::ExistingBus()) bus->InvokeEvent(EventTypes::OnHealtChange, &unchanged);
    // The time scale is not touched here; it goes back to 1 when the button is disabled.
    if (GameParameters* parameters = GameParameters::TryInstance()) parameters->SetGameState(GameState::Playing);
}

STRONDEL_REGISTER(SkillUpgradeButton, "SkillUpgradeButton", platform::TypeKind::Component)
    .Field("Skill", &SkillUpgradeButton::Skill)
    .Field("IconImg", &SkillUpgradeButton::IconImg)
    .Field("Name", &SkillUpgradeButton::Name)
    .Field("Def", &SkillUpgradeButton::Def)
    .Field("Lvl", &SkillUpgradeButton::Lvl)
    .Method("OnSelect", &SkillUpgradeButton::OnSelect);
