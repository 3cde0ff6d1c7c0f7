/*
 * These tests cover the skill properties, from a plain level-to-value curve up to passives, stored
 * levels and paid upgrades. A Property maps level / maxLevel through its curve onto minValue to
 * maxValue and multiplies the result by its passive sub-effects, which may have sub-effects of
 * their own. Incrementing properties keep their level in the preferences, and upgradable ones turn
 * payments into levels. The tests create a TestWorld first, as its preferences and log hold much
 * of what they check.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/base/AnimationCurve.h"
#include "platform/content/ContentValidators.h"
#include "skills/BuyablePassive.h"
#include "skills/IncrementingProperty.h"
#include "skills/PassiveSkill.h"
#include "skills/Property.h"
#include "skills/UpgradableProperty.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using platform::AnimationCurve;
using testsupport::TestWorld;

namespace {

// With the default curve the value rises evenly from min to max. Equal bounds give a constant
// whatever the level, which the tests use for flat prices and multipliers.
template <class P>
void Shape(P& p, float min, float max, AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1)) {
    p.minValue = min;
    p.maxValue = max;
    p.valueCurve = std::move(curve);
}

// Counts the two signals, so a test can tell a level gained from a mere change of value.
struct Tank : Qo::Data::Incremental::UpgradableProperty<Tank> {
    int upgrades = 0;
    int changes = 0;
    void UpgradeSignal() override { ++upgrades; }
    void ValueChangeSignal() override { ++changes; }
};

}  // namespace

TEST(Property, LevelIsClampedToTheRangeAndTheCurveResultToZeroOne) {
    TestWorld world;
    Property linear;
    Shape(linear, 10, 20);
    Property wild;  // leaves [0, 1] on both sides
    // The curve is 3t - 1. Level 1 of 4 gives -0.25, clamped to 0 and so 10; level 3 gives 1.25,
    // clamped to 1 and so 20; level 2 gives 0.5 and so 15.
    Shape(wild, 10, 20, AnimationCurve::Linear(0, -1, 1, 2));
    struct Case {
        int level;
        float linear;
        float wild;
    };
    // The extreme integers check that a level far out of range ends at the nearest bound too.
    for (const Case& c : {Case{-3, 10, 10}, Case{0, 10, 10}, Case{1, 12.5f, 10}, Case{2, 15, 15}, Case{3, 17.5f, 20},
                          Case{4, 20, 20}, Case{9, 20, 20}, Case{INT_MIN, 10, 10}, Case{INT_MAX, 20, 20}}) {
        EXPECT_FLOAT_EQ(linear.GetValue(c.level, 4), c.linear) << "level " << c.level;
        EXPECT_FLOAT_EQ(wild.GetValue(c.level, 4), c.wild) << "level " << c.level;
    }
}

TEST(Property, AZeroOrNegativeMaxLevelReadsAsLevelFractionZero) {
    TestWorld world;
    Property p;
    // The curve starts at 0.25, so a fraction of 0 reads as 25. That tells it from a plain 0 and
    // from the result of dividing by a zero maximum.
    Shape(p, 0, 100, AnimationCurve::Linear(0, 0.25f, 1, 1));
    for (int maxLevel : {0, -2}) {
        for (int level : {-1, 0, 3}) EXPECT_FLOAT_EQ(p.GetValue(level, maxLevel), 25.0f) << level << "/" << maxLevel;
    }
}

TEST(Property, PassiveSubEffectsMultiplyAndNest) {
    TestWorld world;
    PassiveSkill inner;  // a flat x2
    Shape(inner, 2, 2);
    PassiveSkill passive;  // 1 … 2 over 4 levels: x1.5 at level 2
    Shape(passive, 1, 2);
    passive.maxLevel = 4;
    passive.Level = 2;
    Property damage;
    Shape(damage, 10, 10);
    damage.SubEffects = {&passive};
    EXPECT_FLOAT_EQ(damage.GetValue(0, 1), 15.0f);

    // The list is built once, on the first request; Property's Reset rebuilds it (on an
    // incrementing property plain Reset is the level reset).
    passive.SubEffects = {&inner};
    // The qualified name calls the base version even though the derived class has its own Reset,
    // so the level of 2 survives.
    passive.Property::Reset();
    EXPECT_FLOAT_EQ(passive.GetValue(), 3.0f);
    // The passive is now 1.5 x 2 = 3, and 10 x 3 = 30. damage needs no rebuild, because its own
    // list still holds the same passive.
    EXPECT_FLOAT_EQ(damage.GetValue(0, 1), 30.0f);
    // At the top level the passive gives 2, times 2 from inner: 10 x 4 = 40.
    passive.Level = 4;
    EXPECT_FLOAT_EQ(damage.GetValue(0, 1), 40.0f) << "a passive's level is read at each request";
}

TEST(Property, SubEffectsThatAreNotPassiveSkillsAreSkippedWithALogLine) {
    TestWorld world;
    Property notPassive;
    notPassive.SetName("Speed");
    PassiveSkill doubler;
    Shape(doubler, 2, 2);
    Property p;
    p.name = "DAMAGE";
    Shape(p, 5, 5);
    // The index in a log line is the place in this list, skipped entries included. Only the
    // doubler is left: 5 x 2 = 10.
    p.SubEffects = {&notPassive, nullptr, &doubler};
    EXPECT_FLOAT_EQ(p.GetValue(0, 1), 10.0f);
    EXPECT_EQ(p.SubEffectors.size(), 1u);
    EXPECT_TRUE(world.logs().Contains("SubEffects[0] Speed (Property) is not a passive skill; skipped"));
    EXPECT_TRUE(world.logs().Contains("SubEffects[1] is not set; skipped"));
}

TEST(Property, ACycleOfSubEffectsStopsAtTheRepeatedPropertyAndLogsOnce) {
    TestWorld world;
    PassiveSkill a, b;
    a.name = "A";
    Shape(a, 2, 2);
    Shape(b, 3, 3);
    a.SubEffects = {&b};
    b.SubEffects = {&a};
    // a = 2 x b, where b = 3 x (a without its multipliers, 2) = 6.
    EXPECT_FLOAT_EQ(a.GetValue(), 12.0f);
    // Asked again so that the count below covers two requests: the value stays the same and the
    // log line is not repeated.
    EXPECT_FLOAT_EQ(a.GetValue(), 12.0f);
    EXPECT_EQ(world.logs().Count("Property A ("), 1u);
    EXPECT_TRUE(world.logs().Contains("its sub-effects lead back to it"));

    PassiveSkill self;
    Shape(self, 3, 3);
    self.SubEffects = {&self};
    // The repeated visit yields the bare 3 without its multipliers, so the result is 3 x 3.
    EXPECT_FLOAT_EQ(self.GetValue(), 9.0f);
}

TEST(Property, ADestroyedPassiveNoLongerMultiplies) {
    TestWorld world;
    Property p;
    Shape(p, 4, 4);
    {
        // The inner block ends the doubler's life while p still lists it.
        PassiveSkill doubler;
        Shape(doubler, 2, 2);
        p.setEffectors({&doubler});
        EXPECT_FLOAT_EQ(p.GetValue(0, 1), 8.0f);
    }
    // The product falls back from 4 x 2 to the bare 4, without another call to setEffectors.
    EXPECT_FLOAT_EQ(p.GetValue(0, 1), 4.0f);
}

TEST(IncrementingProperty, LevelsAreStoredUnderTheNameAndResetLeavesZeroStored) {
    TestWorld world;
    IncrementingProperty rate;
    rate.name = "FIRE RATE";
    rate.Level = 2;
    // The key is the property's name followed by a fixed suffix, so renaming a property loses its
    // stored level.
    const char* key = "FIRE RATE_SkillLevel";
    rate.Load();
    EXPECT_EQ(rate.Level, 2) << "nothing stored: the authored level stays";
    EXPECT_FALSE(world.prefs().HasKey(key));

    // The new level is stored at once, without a separate save.
    EXPECT_EQ(rate.increment(), 3);
    EXPECT_EQ(world.prefs().GetInt(key, -1), 3);

    // The key is kept with 0 in it. Were it removed, a later Load would leave the authored level
    // in place instead of the reset one.
    rate.Reset();
    EXPECT_EQ(rate.Level, 0);
    EXPECT_TRUE(world.prefs().HasKey(key));
    EXPECT_EQ(world.prefs().GetInt(key, -1), 0);

    world.prefs().SetInt(key, 7);
    rate.init();
    EXPECT_EQ(rate.int_Level(), 7);
}

TEST(IncrementingProperty, IncrementSaturatesInsteadOfWrapping) {
    TestWorld world;
    IncrementingProperty p;
    p.name = "XP";
    // One below the limit: the first increment reaches it and the second must stay there.
    p.Level = INT_MAX - 1;
    EXPECT_EQ(p.increment(), INT_MAX);
    EXPECT_EQ(p.increment(), INT_MAX);
    EXPECT_EQ(world.prefs().GetInt("XP_SkillLevel"), INT_MAX);
}

TEST(IncrementingProperty, NextLevelValueIsTheValueOneLevelUpAndStopsAtTheTop) {
    TestWorld world;
    IncrementingProperty xp;
    Shape(xp, 100, 500);
    xp.maxLevel = 4;
    xp.Level = 1;
    // 100 + 400 x 1/4 = 200.
    EXPECT_FLOAT_EQ(xp.GetValue(), 200.0f);
    // Despite the name this is the full value at level 2, 100 + 400 x 2/4 = 300, not the
    // difference of 100.
    EXPECT_FLOAT_EQ(xp.getNextLevelDiff(), 300.0f);
    EXPECT_FLOAT_EQ(xp.GetPassiveValue(3), 400.0f);
    xp.Level = 4;
    // Level 5 is clamped to the maximum of 4, so both sides are 500.
    EXPECT_FLOAT_EQ(xp.getNextLevelDiff(), xp.GetValue());
}

TEST(BuyablePassive, AffordsOnlyBelowTheMoneyAndPayingRaisesTheStoredLevel) {
    TestWorld world;
    Property price;
    Shape(price, 10, 10);
    BuyablePassive armour;
    armour.name = "ARMOUR";
    armour.Cost = &price;
    EXPECT_TRUE(armour.canAfford(10.5f));
    EXPECT_FALSE(armour.canAfford(10.0f)) << "strictly less than the money";
    // A payment of 123 at a price of 10 still buys one level, not twelve.
    armour.pay(123.0f);
    EXPECT_EQ(armour.Level, 1);
    EXPECT_EQ(world.prefs().GetInt("ARMOUR_SkillLevel"), 1);

    // Without a price nothing is affordable, however much money there is.
    armour.Cost = nullptr;
    EXPECT_FALSE(armour.canAfford(1e9f));
    EXPECT_TRUE(world.logs().Contains("has no Cost"));
}

TEST(UpgradableProperty, PaymentsGainLevelsOnlyWhenTheyExceedTheCost) {
    TestWorld world;
    Tank tank;
    tank.BaseValue = 5;
    // The second number is the cost of reaching that level and the third multiplies BaseValue.
    // Level 0 is the starting entry.
    tank.Levels = {{0, 0, 1}, {0, 10, 2}, {0, 10, 3}, {0, 10, 4}};

    tank.partialPay(10);
    EXPECT_EQ(tank.CurrentLevel, 0) << "exactly the cost keeps the level";
    EXPECT_FLOAT_EQ(tank.PartialPaid, 10);
    EXPECT_EQ(tank.upgrades, 0);
    EXPECT_EQ(tank.changes, 1);

    // Clears the payment and the signal count so that the next figures start afresh; the level is
    // still 0.
    tank.setPartiallyPaid(0);
    tank.changes = 0;
    // 25 exceeds 10 and leaves 15, which exceeds 10 and leaves 5, which does not: two levels, with
    // a signal of each kind for both.
    tank.partialPay(25);
    EXPECT_EQ(tank.CurrentLevel, 2);
    EXPECT_FLOAT_EQ(tank.PartialPaid, 5) << "half a cost left over";
    EXPECT_EQ(tank.upgrades, 2);
    EXPECT_EQ(tank.changes, 2);
    EXPECT_EQ(tank.getCurrentLevel(), 3) << "shown from 1";
    // BaseValue 5 times the multiplier 3 of level 2.
    EXPECT_FLOAT_EQ(tank.MaxValue(), 15);
    EXPECT_FLOAT_EQ(tank.PercentagePaid(), 0.5f);
    EXPECT_FLOAT_EQ(tank.CostLeftToNextLevel(), 5);

    // Together with the 5 left over, this would pay for many levels, but the list ends at level 3.
    tank.partialPay(100);
    EXPECT_EQ(tank.CurrentLevel, 3);
    EXPECT_FALSE(tank.NextLevelExists());
    // -1 stands for no next level, so callers must not use it as a cost.
    EXPECT_FLOAT_EQ(tank.NextLevelCost(), -1);
    EXPECT_FLOAT_EQ(tank.CostLeftToNextLevel(), -1);
    EXPECT_EQ(tank.PercentagePaid(), 0.0f) << "no next cost to divide by";
    EXPECT_EQ(tank.PercentageLeftToNextLevel(), 0.0f);
    EXPECT_FALSE(tank.Upgrade());
}

TEST(UpgradableProperty, ValueStaysWithinZeroAndTheMaximum) {
    TestWorld world;
    Tank tank;
    tank.BaseValue = 8;
    tank.Levels = {{0, 0, 1.5f}};
    // Fills Value to the maximum, 8 x 1.5 = 12, without a change signal: the count of 2 below
    // comes from the two adds.
    tank.Reset();
    EXPECT_FLOAT_EQ(tank.Value, 12);
    tank.add(-100);
    EXPECT_EQ(tank.Value, 0);
    tank.add(1000);
    EXPECT_FLOAT_EQ(tank.Value, 12);
    EXPECT_FLOAT_EQ(tank.PercentageValue(), 1);
    EXPECT_EQ(tank.changes, 2);

    tank.BaseValue = -3;  // a negative maximum never inverts the clamp
    tank.add(5);
    EXPECT_EQ(tank.Value, 0);
    EXPECT_EQ(tank.PercentageValue(), 0.0f);
}

TEST(UpgradableProperty, PermanentProgressIsStoredUnderTheObjectName) {
    TestWorld world;
    Tank tank;
    tank.SetName("FuelTank");
    tank.Permenant = true;
    tank.BaseValue = 5;
    tank.Levels = {{0, 0, 1}, {0, 10, 2}, {0, 10, 3}};
    // 15 exceeds the cost of 10, which gives level 1 and leaves 5; both numbers are stored.
    tank.partialPay(15);
    EXPECT_EQ(world.prefs().GetInt("FuelTank_UpgradableProperty_Level", -1), 1);
    EXPECT_FLOAT_EQ(world.prefs().GetFloat("FuelTank_UpgradableProperty_PartialPaid", -1), 5);
    EXPECT_FLOAT_EQ(tank.Value, 10) << "an upgrade refills to the new maximum";

    // Sharing the object name is enough to find the progress: this one never sets Permenant and
    // still loads it.
    Tank again;
    again.SetName("FuelTank");
    again.BaseValue = 5;
    again.Levels = tank.Levels;
    again.OnAssetEnable();
    EXPECT_EQ(again.CurrentLevel, 1);
    EXPECT_FLOAT_EQ(again.PartialPaid, 5);
    // Writes 0 under the shared key, so the progress of both objects is gone.
    again.clear();
    EXPECT_EQ(world.prefs().GetInt("FuelTank_UpgradableProperty_Level", -1), 0);
}

TEST(UpgradableProperty, ASecondPermanentUpgradeKeepsTheFirst) {
    TestWorld world;
    Tank tank;
    tank.SetName("FuelTank");
    tank.Permenant = true;
    tank.BaseValue = 5;
    // Five entries leave room for two direct upgrades and two paid ones, ending on the last level.
    tank.Levels = {{0, 0, 1}, {0, 10, 2}, {0, 10, 3}, {0, 10, 4}, {0, 10, 5}};
    ASSERT_TRUE(tank.Upgrade());
    ASSERT_TRUE(tank.Upgrade());
    EXPECT_EQ(tank.CurrentLevel, 2) << "each level is stored before the reload";
    EXPECT_EQ(world.prefs().GetInt("FuelTank_UpgradableProperty_Level", -1), 2);
    EXPECT_FLOAT_EQ(tank.Value, 15);

    // Two levels out of one payment, each stored with what is left of the payment.
    tank.partialPay(25);
    EXPECT_EQ(tank.CurrentLevel, 4);
    EXPECT_FLOAT_EQ(tank.PartialPaid, 5);
    EXPECT_EQ(world.prefs().GetInt("FuelTank_UpgradableProperty_Level", -1), 4);
    EXPECT_FLOAT_EQ(world.prefs().GetFloat("FuelTank_UpgradableProperty_PartialPaid", -1), 5);
    // 5 x 5, the maximum at level 4.
    EXPECT_FLOAT_EQ(tank.Value, 25);
    EXPECT_EQ(tank.upgrades, 4);
}

TEST(PropertyContentCheck, AMaxLevelBelowOneIsReportedWithItsFileAndPath) {
    testsupport::TempContent content;
    content.Write("assets/Good.json", R"({"type": "IncrementingProperty", "fields": {"name": "A", "maxLevel": 3}})");
    content.Write("assets/Zero.json", R"({"type": "PassiveSkill", "fields": {"name": "B", "maxLevel": 0}})");
    testsupport::TestWorld world;
    // Load instead of LoadOrThrow, since this content is meant to have a problem, which is read
    // from check() afterwards.
    content.Load();
    platform::ContentValidators::RunAll(content.check());
    // Exactly one, so the valid asset with a maximum of 3 is not reported.
    ASSERT_EQ(content.check().problems().size(), 1u);
    const auto& problem = content.check().problems()[0];
    EXPECT_NE(problem.file.find("Zero.json"), std::string::npos);
    EXPECT_EQ(problem.jsonPath, "$.fields.maxLevel");
    EXPECT_NE(problem.message.find("at least 1"), std::string::npos);
}
