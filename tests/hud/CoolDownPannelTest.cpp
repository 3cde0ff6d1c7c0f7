/*
 * Checks the order and the look of the skills in the cool-down row. The helpers wire a panel with
 * four slots and give skills a fixed cool-down. A test then sets cast times and steps the world,
 * and in that frame the panel sorts the active skills by time left and writes pictures, texts and
 * fills into the slots. The first frame writes nothing, so a test needs two frames before it can
 * read a result.
 */
#include <gtest/gtest.h>

#include "hud/CoolDownPannel.h"
#include "hud/CooldownImage.h"
#include "hud/HudTestWorld.h"
#include "platform/loop/Time.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "skills/Property.h"

using hudtest::HudWorld;

namespace {

// The panel keeps the address of `off`, so this object has to stay in place and alive while the
// world steps.
struct Slots {
    CoolDownPannel* pannel = nullptr;
    CooldownImage* slots[4] = {};
    platform::Sprite off{"sprites/Off", "Off.png"};

    explicit Slots(HudWorld& w) {
        auto& row = w.world.Make("CoolDownPannel");
        // Inactive until the wiring is done, so the panel and its slots do not start with
        // references still missing.
        row.SetActive(false);
        pannel = &*row.AddComponent<CoolDownPannel>();
        pannel->off = &off;
        // A reference to the pointer, so that the assignment below fills the array itself and not
        // a copy of the pointer.
        for (auto*& slot : slots) {
            auto& o = w.world.Make("Slot", &row);
            slot = &*o.AddComponent<CooldownImage>();
            slot->SkillImage = &*w.world.Make("Icon", &o).AddComponent<platform::UiImage>();
            slot->CoolDownImage = &*w.world.Make("Fill", &o).AddComponent<platform::UiImage>();
            slot->CoolDownText = &*w.world.Make("Text", &o).AddComponent<platform::UiText>();
            // A marker: as long as it is still there, the panel has not written to this slot.
            slot->CoolDownText->SetText("authored");
            // The position in Images decides what a slot shows, so slots[0] gets the skill that is
            // ready soonest.
            pannel->Images.emplace_back(slot);
        }
        row.SetActive(true);
    }
};

// Equal minimum and maximum leave the curve nothing to vary, so the cool-down is `seconds`. The
// skill keeps the address of `cool`, which must outlive its use.
void CoolDownOf(AttackSkillAOECircular& skill, Property& cool, float seconds) {
    cool.valueCurve = platform::AnimationCurve::Constant(1.0f);
    cool.minValue = cool.maxValue = seconds;
    skill.CoolDown = &cool;
}

}  // namespace

TEST(CoolDownPannel, ShowsTheSoonestSkillFirstThenThePassivesThenEmptySlots) {
    HudWorld w;
    platform::Sprite slowIcon{"sprites/Slow", "Slow.png"}, fastIcon{"sprites/Fast", "Fast.png"};
    platform::Sprite passiveIcon{"sprites/Passive", "Passive.png"};
    Property slowCool, fastCool;
    AttackSkillAOECircular& slow = w.actives[0];
    AttackSkillAOECircular& fast = w.actives[1];
    CoolDownOf(slow, slowCool, 4.0f);
    CoolDownOf(fast, fastCool, 2.0f);
    slow.Icon = &slowIcon;
    fast.Icon = &fastIcon;
    w.passives[0].Icon = &passiveIcon;
    w.world.Advance(2.0);
    // The slow skill is put in first on purpose, so the fast one can reach the first slot only by
    // sorting.
    w.container.activeSkills = {&slow, &fast};
    w.container.PassiveSkills = {&w.passives[0]};

    Slots row(w);
    w.world.Step();
    EXPECT_EQ(row.slots[0]->CoolDownText->text, "authored") << "the first frame leaves the slots as authored";
    // On the next frame: 3.26 s left for the slow skill, 0.5 s for the fast one.
    const float next = platform::Time::GameTime() + 1.0f / 60.0f;
    // Cast times are set back from the coming frame, not the current one, because the panel
    // computes in that frame. Slow: 4 - 0.74 = 3.26. Fast: 2 - 1.5 = 0.5.
    slow.lastCast = next - 0.74f;
    fast.lastCast = next - 1.5f;
    w.world.Step();

    EXPECT_EQ(row.slots[0]->SkillImage->sprite.Get(), &fastIcon);
    EXPECT_EQ(row.slots[0]->CoolDownText->text, "0.5");
    // The fill is the share still to wait: 0.5 s of 2 s is 0.25.
    EXPECT_NEAR(row.slots[0]->CoolDownImage->fillAmount, 0.25f, 1e-3f);
    EXPECT_EQ(row.slots[1]->SkillImage->sprite.Get(), &slowIcon);
    // 3.26 is shown with one decimal, hence 3.3.
    EXPECT_EQ(row.slots[1]->CoolDownText->text, "3.3");
    EXPECT_EQ(row.slots[2]->SkillImage->sprite.Get(), &passiveIcon);
    // A passive skill has no cool-down to show, so its slot loses both the authored text and the
    // fill.
    EXPECT_EQ(row.slots[2]->CoolDownText->text, "");
    EXPECT_EQ(row.slots[2]->CoolDownImage->fillAmount, 0.0f);
    EXPECT_EQ(row.slots[3]->SkillImage->sprite.Get(), &row.off);
    EXPECT_EQ(w.container.activeSkills[0].Get(), &fast) << "the container's own list is sorted in place";

    // Just cast: a full fill; a cool-down that has passed, or none at all, never leaves [0, 1].
    slow.lastCast = platform::Time::GameTime();
    // 10 s after a cast with a 2 s cool-down the time left would be -8 s; the skill still sorts
    // first and its fill stops at 0.
    fast.lastCast = platform::Time::GameTime() - 10.0f;
    w.world.Step();
    EXPECT_EQ(w.container.activeSkills[0].Get(), &fast);
    EXPECT_EQ(row.slots[0]->CoolDownImage->fillAmount, 0.0f);
    // One frame after the cast, 1/60 s of the 4 s has passed, so the fill is about 0.996.
    EXPECT_NEAR(row.slots[1]->CoolDownImage->fillAmount, 1.0f - (1.0f / 60.0f) / 4.0f, 1e-3f);
    // A cool-down of 0 makes the share a division by zero. A NaN would fail both comparisons
    // below, so they check for more than the range.
    fastCool.minValue = fastCool.maxValue = 0.0f;
    w.world.Step();
    for (CooldownImage* slot : row.slots) {
        EXPECT_GE(slot->CoolDownImage->fillAmount, 0.0f);
        EXPECT_LE(slot->CoolDownImage->fillAmount, 1.0f);
    }
}

TEST(CoolDownPannel, WithNoSkillsEverySlotShowsTheEmptyPicture) {
    HudWorld w;
    Slots row(w);
    // Two frames, since the first one leaves the authored slots alone.
    w.world.Step(2);
    for (CooldownImage* slot : row.slots) {
        EXPECT_EQ(slot->SkillImage->sprite.Get(), &row.off);
        EXPECT_EQ(slot->CoolDownText->text, "");
    }
}

// Compare answers -1, 0 or 1, and swapping the arguments must flip the sign. Skill 1 was cast well
// before skill 0, which has its full 3 s ahead, so skill 1 comes first.
TEST(ActiveSkillCooldownComparer, OrdersByTimeLeftAndCallsTiesEqual) {
    HudWorld w;
    Property a, b;
    CoolDownOf(w.actives[0], a, 3.0f);
    CoolDownOf(w.actives[1], b, 3.0f);
    ActiveSkillCooldownComparer comparer;
    EXPECT_EQ(comparer.Compare(w.actives[0], w.actives[1]), 0);
    w.actives[1].lastCast = -1.0f;
    w.world.Advance(2.0);
    w.actives[0].lastCast = platform::Time::GameTime();
    EXPECT_EQ(comparer.Compare(w.actives[1], w.actives[0]), -1);
    EXPECT_EQ(comparer.Compare(w.actives[0], w.actives[1]), 1);
    // The call operator means "comes before". A skill must not come before itself, or the operator
    // would be unfit for sorting.
    EXPECT_FALSE(comparer(w.actives[0], w.actives[0]));
}
