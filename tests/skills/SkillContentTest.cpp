/*
 * Loads skill assets, curves and gradients from JSON written to a temporary content folder, then
 * checks the resulting objects or the problems reported. Each case writes its files first, loads
 * them once, and reads the content check before it touches an asset. The first test covers real
 * skill types that refer to one another; the other two use a small holder type, so that curve and
 * gradient parsing is tested apart from skills.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/content/Sprite.h"
#include "platform/reflection/AnimationCurveCodec.h"
#include "platform/reflection/GradientCodec.h"
#include "platform/reflection/TypeBuilder.h"
#include "skills/IncrementingProperty.h"
#include "skills/PassiveSkill.h"
#include "skills/SkillContainer.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using testsupport::TempContent;
using testsupport::TestWorld;

namespace {

struct CurveHolder : platform::DataAsset {
    platform::AnimationCurve curve;
    platform::Gradient ramp;
};

// The JSON below uses these strings, not the C++ names, so a change here must be made there too.
STRONDEL_REGISTER(CurveHolder, "TestCurveHolder", platform::TypeKind::DataAsset)
    .Field("curve", &CurveHolder::curve)
    .Field("ramp", &CurveHolder::ramp);

// Puts each problem on its own line for a failure message, so a failed load shows its causes.
std::string Listing(const platform::ContentCheck& check) {
    std::string out;
    for (const auto& p : check.problems()) out += "\n  " + p.Text();
    return out;
}

}  // namespace

TEST(SkillContent, PropertiesAndTheContainerLoadWithCurvesAndSubEffects) {
    TestWorld world;
    TempContent content;
    content.Write("assets/skills/FireRate.json", R"({"type": "PassiveSkill", "fields": {
        "name": "FIRE RATE", "valueCurve": [[0, 0, 1, 1], [1, 1, 1, 1]], "minValue": 1, "maxValue": 2,
        "maxLevel": 4, "Level": 2, "Definition": "Shoot faster"}})");
    content.Write("assets/skills/Damage.json", R"({"type": "IncrementingProperty", "fields": {
        "name": "DAMAGE", "valueCurve": 1, "minValue": 0, "maxValue": 10, "maxLevel": 3,
        "SubEffects": [{"asset": "skills/FireRate"}], "Icon": {"sprite": "ui/Damage"}}})");
    // One FireRate asset plays three parts: sub-effect of Damage, available passive and experience
    // passive. Its level of 2 therefore feeds both the damage value and the player level.
    content.Write("assets/SkillContainer.json", R"({"type": "SkillContainer", "fields": {
        "PassiveSkillsAvailable": [{"asset": "skills/FireRate"}], "experiencePassive": {"asset": "skills/FireRate"},
        "IncrementalSkills": [{"asset": "skills/Damage"}]}})");
    platform::ContentLibrary& library = content.Load();
    ASSERT_TRUE(content.check().ok()) << Listing(content.check());

    auto* damage = library.GetAsset<IncrementingProperty>("skills/Damage");
    auto* rate = library.GetAsset<PassiveSkill>("skills/FireRate");
    ASSERT_TRUE(damage && rate);
    EXPECT_EQ(rate->Definition, "Shoot faster");
    // Level 2 of 4 reads the curve at 0.5. The curve is a straight line there, so the value lies
    // halfway between 1 and 2.
    EXPECT_FLOAT_EQ(rate->GetValue(), 1.5f);
    EXPECT_FLOAT_EQ(damage->GetValue(), 15.0f) << "a constant curve of 1 gives maxValue, times 1.5";
    ASSERT_TRUE(damage->Icon);
    EXPECT_EQ(damage->Icon->path(), "ui/Damage");

    // Instance must return the loaded asset itself, not a separate container with empty lists.
    SkillContainer* container = SkillContainer::Instance();
    ASSERT_EQ(container, library.GetAsset<SkillContainer>("SkillContainer"));
    EXPECT_EQ(container->OnActiveSkillAdded, EventTypes::OnActiveSkillAdded) << "the default when not authored";
    EXPECT_TRUE(container->GetStartingSkills()) << "the player's level is the experience passive's, 2";
    EXPECT_FALSE(container->FirstLevel());
    ASSERT_EQ(container->IncrementalSkills.size(), 1u);
    EXPECT_EQ(container->IncrementalSkills[0].Get(), damage);
}

TEST(SkillContent, CurvesAndGradientsReadEveryAuthoredForm) {
    TestWorld world;
    TempContent content;
    content.Write("assets/A.json", R"({"type": "TestCurveHolder", "fields": {
        "curve": {"keys": [{"time": 0, "value": 0, "outTangent": 2}, {"time": 2, "value": 4, "inTangent": 1}]},
        "ramp": {"colorKeys": [{"time": 0, "color": [1, 0, 0]}, {"time": 1, "color": [0, 0, 1]}],
                 "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 0.5, "alpha": 0}]}}})");
    // The short form is [time, value]. The keys are out of order on purpose, and the ramp is left
    // out to test its default.
    content.Write("assets/B.json", R"({"type": "TestCurveHolder", "fields": {"curve": [[2, 4], [0, 0]]}})");
    platform::ContentLibrary& library = content.Load();
    ASSERT_TRUE(content.check().ok()) << Listing(content.check());
    auto* a = library.GetAsset<CurveHolder>("A");
    auto* b = library.GetAsset<CurveHolder>("B");
    ASSERT_TRUE(a && b);
    // Cubic Hermite over a span of 2, at its middle: the tangents 2 and 1 scale to 4 and 2, giving
    // 0.5 * 0 + 0.125 * 4 + 0.5 * 4 - 0.125 * 2 = 2.25.
    EXPECT_NEAR(a->curve.Evaluate(1.0f), 2.25f, 1e-5f);
    // Colour and alpha keys are blended separately: at 0.25 red has gone a quarter of the way from
    // 1 to 0, alpha half of its way, since its last key is at 0.5.
    const glm::vec4 mid = a->ramp.Evaluate(0.25f);
    EXPECT_NEAR(mid.x, 0.75f, 1e-5f);
    EXPECT_NEAR(mid.w, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(b->curve.keys().front().time, 0.0f) << "keys are sorted by time";
    EXPECT_EQ(b->ramp.Evaluate(0.3f), glm::vec4(1.0f)) << "no gradient authored: white";
}

// The path points at the smallest part that is wrong: a key with a missing or extra number is
// named as a whole, but a number of the wrong type is named by its own index.
TEST(SkillContent, BadCurvesAndGradientsNameTheirJsonPath) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"curve": [{"time": 0}]})", "$.fields.curve[0]"},
        {R"({"curve": [[0, 1, 2]]})", "$.fields.curve[0]"},
        {R"({"curve": {"keys": [[0, "x"]]}})", "$.fields.curve.keys[0][1]"},
        {R"({"curve": {"frames": []}})", "$.fields.curve"},
        {R"({"curve": "linear"})", "$.fields.curve"},
        {R"({"ramp": {"colorKeys": [{"time": 0, "color": [1, 0]}]}})", "$.fields.ramp.colorKeys[0].color"},
        {R"({"ramp": {"alphaKeys": [{"alpha": 1}]}})", "$.fields.ramp.alphaKeys[0]"},
        {R"({"ramp": {"hues": []}})", "$.fields.ramp"},
    };
    for (const auto& [fields, path] : cases) {
        // A new world and folder for each case keep earlier problems out, so the first problem
        // belongs to this input.
        TestWorld world;
        TempContent content;
        content.Write("assets/Bad.json", R"({"type": "TestCurveHolder", "fields": )" + fields + "}");
        content.Load();
        ASSERT_FALSE(content.check().ok()) << fields;
        EXPECT_EQ(content.check().problems()[0].jsonPath, path) << fields << Listing(content.check());
    }
}
