/*
 * Shows one passive skill on a panel and raises its level on a press. Enabling the panel and
 * pressing the button both end in the same refresh, which rewrites the labels from the skill, so
 * the skill holds the level and the panel keeps no copy.
 */
#include "hud/IncrementalButtonPannel.h"

#include <string>

#include "hud/HudText.h"
#include "platform/reflection/TypeBuilder.h"
#include "services/HapticController.h"
#include "skills/BuyablePassive.h"

void IncrementalButtonPannel::OnEnable() { refreshPannel(); }

void IncrementalButtonPannel::refreshPannel() {
    BuyablePassive* skill = buyable.Get();
    if (!skill) return;
    // With maxLevel 5, Level 4 takes the ordinary path and reads "Level  5"; Level 5 takes this
    // one.
    if (skill->maxLevel == skill->Level) {
        if (platform::UiText* name = Name.Get()) name->SetText(HudText::Upper(skill->name));
        if (platform::UiText* cost = Cost.Get()) cost->SetText("MAX");
        if (platform::UiImage* icon = IconImg.Get()) icon->SetSprite(skill->Icon);
        return;
    }
    if (platform::UiText* name = Name.Get()) name->SetText(skill->name);
    if (platform::UiImage* icon = IconImg.Get()) icon->SetSprite(skill->Icon);
    if (platform::UiButton* button = BuyButton.Get()) button->SetInteractable(true);
    // Level counts what is already bought, so one is added. The sum is made in long long, so the
    // largest int does not overflow.
    if (platform::UiText* level = Level.Get())
        level->SetText("Level  " + std::to_string(static_cast<long long>(skill->Level) + 1));
}

void IncrementalButtonPannel::Upgrade() {
    BuyablePassive* skill = buyable.Get();
    // Without a skill a press does nothing, not even the haptic pulse.
    if (!skill) return;
    Orbek::Utility::HapticController::Medium();
    skill->AddLevelAndSave();
    // Must follow the level change, or the labels would show the level before the press.
    refreshPannel();
}

STRONDEL_REGISTER(IncrementalButtonPannel, "IncrementalButtonPannel", platform::TypeKind::Component)
    .Field("BuyButton", &IncrementalButtonPannel::BuyButton)
    .Field("IconImg", &IncrementalButtonPannel::IconImg)
    .Field("buyable", &IncrementalButtonPannel::buyable)
    .Field("Cost", &IncrementalButtonPannel::Cost)
    .Field("Name", &IncrementalButtonPannel::Name)
    .Field("Level", &IncrementalButtonPannel::Level)
    .Method("refreshPannel", &IncrementalButtonPannel::refreshPannel)
    .Method("Upgrade", &IncrementalButtonPannel::Upgrade);
