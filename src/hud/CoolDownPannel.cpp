/*
 * Puts the skill container's contents into the HUD slots. One slot index runs through both lists:
 * below the active count it picks an active skill from the sorted list, and from there on the
 * count is subtracted to reach a passive. Icon, fill and text are checked one by one, so a slot
 * that lacks one of them still updates the others.
 */
#include "hud/CoolDownPannel.h"

#include <algorithm>

#include "hud/CooldownImage.h"
#include "hud/HudText.h"
#include "platform/base/Math.h"
#include "platform/reflection/TypeBuilder.h"
#include "skills/ActiveSkill.h"
#include "skills/SkillContainer.h"

// Each time is read once, so both tests see the same pair: 1.2 against 3.4 gives -1, and swapped
// it gives 1.
int ActiveSkillCooldownComparer::Compare(ActiveSkill& x, ActiveSkill& y) const {
    const float a = x.timeLeftToNextCast();
    const float b = y.timeLeftToNextCast();
    if (a < b) return -1;
    if (b < a) return 1;
    return 0;
}

void CoolDownPannel::OnLateUpdate() {
    if (!started) {
        started = true;
        return;
    }
    SkillContainer* container = SkillContainer::TryInstance();
    // Without a container the slots keep what they last showed.
    if (!container) return;
    auto& actives = container->activeSkills;
    // A skill gone from the run sorts last and is shown as nothing.
    const auto soonest = [this](const platform::Handle<ActiveSkill>& a, const platform::Handle<ActiveSkill>& b) {
        ActiveSkill* x = a.Get();
        ActiveSkill* y = b.Get();
        // True only when the first skill exists and the second does not. Two missing skills
        // therefore tie, which keeps the strict weak ordering that std::sort requires.
        if (!x || !y) return x != nullptr && y == nullptr;
        return comparer(*x, *y);
    };
    for (std::size_t i = 0; i < Images.size(); ++i) {
        std::sort(actives.begin(), actives.end(), soonest);
        CooldownImage* slot = Images[i].Get();
        if (!slot) continue;
        platform::UiImage* icon = slot->SkillImage.Get();
        platform::UiImage* fill = slot->CoolDownImage.Get();
        platform::UiText* text = slot->CoolDownText.Get();
        if (i < actives.size()) {
            ActiveSkill* skill = actives[i].Get();
            if (!skill) continue;
            const float left = skill->timeLeftToNextCast();
            const float coolDown = skill->GetNextCastTime();
            if (icon) icon->SetSprite(skill->Icon);
            // With 1.5 left of 6 the fill is 0.25. A cool-down of 0 or less gives an empty fill
            // instead of a division by zero.
            if (fill) fill->SetFillAmount(coolDown > 0.0f ? platform::Math::Clamp01(left / coolDown) : 0.0f);
            if (text) text->SetText(HudText::OneDecimal(left));
            continue;
        }
        // With 3 active skills, slot 4 shows passive 1.
        const std::size_t j = i - actives.size();
        // Stays the picture when the index is past the last passive or that passive is gone.
        platform::Handle<platform::Sprite> picture = off;
        if (j < container->PassiveSkills.size())
            if (PassiveSkill* passive = container->PassiveSkills[j].Get()) picture = passive->Icon;
        if (icon) icon->SetSprite(picture);
        // Clears the fill and text that an active skill may have left here when it held this slot.
        if (fill) fill->SetFillAmount(0.0f);
        if (text) text->SetText(std::string());
    }
}

STRONDEL_REGISTER(CooldownImage, "CooldownImage", platform::TypeKind::Component)
    .Field("SkillImage", &CooldownImage::SkillImage)
    .Field("CoolDownImage", &CooldownImage::CoolDownImage)
    .Field("CoolDownText", &CooldownImage::CoolDownText);

STRONDEL_REGISTER(CoolDownPannel, "CoolDownPannel", platform::TypeKind::Component)
    .Field("Images", &CoolDownPannel::Images)
    .Field("off", &CoolDownPannel::off);
