#pragma once

#include <cstdint>
#include <vector>

#include "framework/boot/QoMonoBehaviour.h"
#include "platform/objects/Handle.h"

class SkillUpgradeButton;

// The level-up panel: each time it is shown (after the first enable) it asks the skill container
// for three skills, puts one on each button, shows the buttons and the heading "Choose One Skill".
// At every level start it raises OnPassiveSkillAdded with 0, which shows the field-damage aura
// when that passive is owned.
//
// The very first enable makes no offer (the panel is shown once as the scene is built, then hidden
// until a level-up). A panel authored inactive would spend that first enable on the first real
// level-up and leave the game paused with nothing to press; so a first enable that finds the game
// in LevelUp makes its offer, and the level start logs such a panel as an error (which
// `strondel check` reports). A button without an entry of the offer is hidden; an offer with no
// entry at all closes the choice and resumes play.
class SkillButtonAssigner : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    std::vector<platform::Handle<SkillUpgradeButton>> Buttons;
    bool initiated = false;

    void OnSceneLoadComplete() override;
    void OnEnable() override;

    // A button's choice: true for the first press of this appearance, false for any later one.
    bool TakeChoice();
    // How many times the panel has made an offer (one per appearance after the first).
    std::int32_t offers() const { return offers_; }

private:
    void Offer();
    bool choiceOpen_ = false;
    std::int32_t offers_ = 0;
};
