#pragma once

#include <vector>

#include "hud/ActiveSkillCooldownComparer.h"
#include "platform/content/Sprite.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"

class CooldownImage;

// The row of skill slots on the HUD, refreshed every frame after all updates: first the owned
// active skills, soonest cast first, each with a fill that empties as its cool-down runs out
// (clamped to [0, 1]) and the seconds left with one decimal; then the owned passives' icons; then
// the empty-slot picture. The first frame leaves the slots as authored.
//
// It sorts the skill container's own list of active skills in place, so whoever reads that list by
// position sees the soonest-first order.
//
// Cost per frame: one sort of the (few) active skills per slot, and short texts that fit the
// strings' own storage: no allocation.
class CoolDownPannel : public platform::Behaviour {
public:
    std::vector<platform::Handle<CooldownImage>> Images;
    ActiveSkillCooldownComparer comparer;
    platform::Handle<platform::Sprite> off;
    bool started = false;

    void OnLateUpdate() override;
};
