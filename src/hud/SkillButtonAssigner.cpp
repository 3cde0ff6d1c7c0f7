/*
 * Fills the level-up buttons with skills drawn from the container and guards the single choice
 * among them. OnEnable decides whether an appearance counts as an offer, Offer opens the choice
 * and hands out the skills, and a pressed button calls TakeChoice to close it.
 */
#include "hud/SkillButtonAssigner.h"

#include "framework/boot/MainManager.h"
#include "framework/events/EventRunner.h"
#include "hud/SkillUpgradeButton.h"
#include "levelflow/MenuManager.h"
#include "platform/base/Log.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/GameParameters.h"
#include "skills/SkillContainer.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventRunner;

void SkillButtonAssigner::OnSceneLoadComplete() {
    // Relies on an active panel having had its first enable before the scene load completes.
    if (!initiated) {
        platform::Log::Error("SkillButtonAssigner on \"" + gameObject().GetName() +
                             "\": the level-up panel is authored inactive; author it active (its level start "
                             "hides it) so its first enable is not a level-up");
    }
    EventRunner::OnPassiveSkillAdded(0);
}

void SkillButtonAssigner::OnEnable() {
    if (!initiated) {
        initiated = true;
        GameParameters* parameters = GameParameters::TryInstance();
        // Leaves before Offer, so the choice stays closed and offers_ is not counted.
        if (!parameters || parameters->State != GameState::LevelUp) return;
    }
    Offer();
}

void SkillButtonAssigner::Offer() {
    choiceOpen_ = true;
    ++offers_;
    SkillContainer* container = SkillContainer::TryInstance();
    std::vector<platform::Handle<IncrementingProperty>> offer;
    if (container) offer = container->getRandom(3);
    // Runs over the buttons, not the offer: with two skills and three buttons, index 2 gets null
    // and that button is hidden.
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        SkillUpgradeButton* button = Buttons[i].Get();
        if (!button) continue;
        IncrementingProperty* skill = i < offer.size() ? offer[i].Get() : nullptr;
        if (skill) {
            // Set comes before activation, so the button's OnEnable, which redraws from its Skill,
            // finds the new one.
            button->Set(skill);
            button->gameObject().SetActive(true);
        } else {
            button->gameObject().SetActive(false);
        }
    }
    bool anyShown = false;
    // Reads the buttons' own active flags, so a missing button or an empty offer entry counts as
    // nothing shown.
    for (const auto& handle : Buttons) anyShown = anyShown || (handle && handle->gameObject().activeSelf());
    if (!anyShown) {
        // Nothing to choose from: the game must not stay paused waiting for a press.
        platform::Log::Warning("SkillButtonAssigner: nothing to offer at this level-up; play resumes");
        choiceOpen_ = false;
        if (GameParameters* parameters = GameParameters::TryInstance()) parameters->SetGameState(GameState::Playing);
        return;
    }
    MainManager* main = MainManager::Existing();
    Orbek::Managers::MenuManager* menus = main ? main->MenuManager() : nullptr;
    if (platform::UiText* heading = menus ? menus->StartingSkillText.Get() : nullptr)
        heading->SetText("Choose One Skill");
}

bool SkillButtonAssigner::TakeChoice() {
    // Tests and closes in one call, so a second button of the same panel gets false.
    if (!choiceOpen_) return false;
    choiceOpen_ = false;
    return true;
}

STRONDEL_REGISTER(SkillButtonAssigner, "SkillButtonAssigner", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("Buttons", &SkillButtonAssigner::Buttons);
