#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

class IncrementingProperty;
class SkillButtonAssigner;

// One offered skill on the level-up panel: its icon, name in capitals, what it does and the level
// the choice leads to. While any of these buttons is enabled the game stands still (time scale 0);
// disabling one restores 1. OnSelect (its click) gives the player the skill or one more level of
// it, tells the parts that show it in the world, and sets the game back to Playing.
//
// A choice counts once per appearance of the panel: a second press, of this button or another of
// the same panel, before the panel shows again does nothing.
class SkillUpgradeButton : public platform::Behaviour {
public:
    platform::Handle<IncrementingProperty> Skill;
    platform::Handle<platform::UiImage> IconImg;
    platform::Handle<platform::UiText> Name;
    platform::Handle<platform::UiText> Def;
    platform::Handle<platform::UiText> Lvl;

    void Set(IncrementingProperty* skill);
    void OnSelect();

    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Reset each time the button is shown, for a button outside a panel.
    bool chosen_ = false;
};
