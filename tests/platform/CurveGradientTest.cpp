/*
 * Checks a keyframed curve and a colour gradient by evaluating them at chosen times against values
 * worked out by hand. A curve key carries time, value, arriving slope and leaving slope, in that
 * order. Both types accept keys out of time order, hold their end values outside the keyed range
 * and still give an answer when they have no keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/base/AnimationCurve.h"
#include "platform/base/Gradient.h"

using platform::AnimationCurve;
using platform::Gradient;
using platform::Keyframe;

TEST(AnimationCurve, HermiteSegmentUsesScaledTangentsAndHoldsOutside) {
    // (0,0) leaving with slope 2, (2,4) arriving with slope 1; values worked out by hand from the
    // Hermite basis with the segment length 2 applied to both tangents.
    const AnimationCurve curve({{0.0f, 0.0f, 0.0f, 2.0f}, {2.0f, 4.0f, 1.0f, 0.0f}});
    struct Case {
        float t;
        float expected;
    };
    // At t = 0.5 the segment fraction is 0.25 and the scaled slopes are 4 and 2, so the result is
    // 0.140625 * 4 + 0.15625 * 4 - 0.046875 * 2 = 1.09375.
    for (const Case& c : {Case{-1.0f, 0.0f}, Case{0.0f, 0.0f}, Case{0.5f, 1.09375f}, Case{1.0f, 2.25f},
                          Case{2.0f, 4.0f}, Case{7.0f, 4.0f}}) {
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << "t = " << c.t;
    }
}

TEST(AnimationCurve, PicksTheSegmentAroundTheTimeWhateverOrderKeysCameIn) {
    AnimationCurve curve;
    curve.AddKey({3.0f, 10.0f, 0.0f, 0.0f});
    curve.AddKey({0.0f, 0.0f, 0.0f, 0.0f});
    curve.AddKey({1.0f, 10.0f, 0.0f, 0.0f});
    ASSERT_EQ(curve.length(), 3);
    EXPECT_FLOAT_EQ(curve.keys().front().time, 0.0f);
    // Sorted, the keys lie at 0, 1 and 3, so 0.5 is halfway from 0 to 10 and 2.0 falls between two
    // flat keys of value 10.
    EXPECT_NEAR(curve.Evaluate(0.5f), 5.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(2.0f), 10.0f, 1e-5f);
}

TEST(AnimationCurve, DegenerateCurvesGiveFiniteValues) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f) << "no keys";
    EXPECT_EQ(AnimationCurve({{5.0f, 7.0f, 3.0f, 3.0f}}).Evaluate(-100.0f), 7.0f) << "one key";
    EXPECT_EQ(AnimationCurve({{5.0f, 7.0f, 3.0f, 3.0f}}).Evaluate(100.0f), 7.0f) << "one key";
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve step({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 3.0f, 0.0f, 0.0f}});
    EXPECT_EQ(step.Evaluate(0.9f), 1.0f) << "an infinite tangent holds the left value";
    EXPECT_EQ(step.Evaluate(std::nanf("")), 1.0f);
    // Two keys at time 1 form a segment of length zero, and dividing by that length must not let a
    // NaN or infinity out. At 1.5 the later of the two counts, and going from 2 to 2 stays at 2.
    const AnimationCurve sameTime({{1.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 0.0f, 0.0f}});
    EXPECT_TRUE(std::isfinite(sameTime.Evaluate(1.0f)));
    EXPECT_NEAR(sameTime.Evaluate(1.5f), 2.0f, 1e-5f);
}

TEST(AnimationCurve, Helpers) {
    const AnimationCurve linear = AnimationCurve::Linear(0.0f, 1.0f, 4.0f, 3.0f);
    EXPECT_NEAR(linear.Evaluate(1.0f), 1.5f, 1e-5f);
    EXPECT_NEAR(linear.Evaluate(2.0f), 2.0f, 1e-5f);
    EXPECT_NEAR(linear.Evaluate(10.0f), 3.0f, 1e-5f);
    EXPECT_EQ(AnimationCurve::Constant(0.7f).Evaluate(42.0f), 0.7f);
    // With flat ends the curve is 3s^2 - 2s^3, which at 0.25 gives 0.1875 - 0.03125 = 0.15625.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-5f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);
}

TEST(Gradient, BlendsColourAndAlphaSeparatelyAndHoldsAtTheEnds) {
    // At 0.25 alpha is halfway from 1 to 0, but at 0.75 it is past its last key at 0.5 and stays 0
    // while the colour goes on blending.
    const Gradient g({{1.0f, {0.0f, 0.0f, 1.0f}}, {0.0f, {1.0f, 0.0f, 0.0f}}}, {{0.0f, 1.0f}, {0.5f, 0.0f}});
    struct Case {
        float t;
        glm::vec4 expected;
    };
    for (const Case& c : {Case{-1.0f, {1, 0, 0, 1}}, Case{0.25f, {0.75f, 0, 0.25f, 0.5f}},
                          Case{0.75f, {0.25f, 0, 0.75f, 0}}, Case{2.0f, {0, 0, 1, 0}}}) {
        const glm::vec4 v = g.Evaluate(c.t);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[i], c.expected[i], 1e-5f) << "t = " << c.t << " component " << i;
    }
    EXPECT_EQ(Gradient().Evaluate(0.5f), glm::vec4(1.0f)) << "no keys: opaque white";
}
