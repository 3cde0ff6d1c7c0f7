/*
 * Checks type lookup by content name, full name and C++ type, method calls by name, and validators
 * run over loaded content. No test registers a type; they expect the contenttest types to be known
 * to the registry already. The last test loads JSON files first and verifies them second, with
 * both outcomes read from the same check object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/reflection/TypeRegistry.h"
#include "support/ContentTestTypes.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using contenttest::BossParams;
using contenttest::Probe;
using platform::TypeRegistry;

TEST(TypeRegistry, FindsATypeByItsContentNameItsFullNameAndItsCppType) {
    const platform::TypeInfo* byName = TypeRegistry::Find("TestProbe");
    ASSERT_TRUE(byName);
    // The pointers are compared, not the contents: different lookups must lead to one shared
    // TypeInfo.
    EXPECT_EQ(TypeRegistry::Find("contenttest.Probe"), byName);
    EXPECT_EQ(TypeRegistry::Find<Probe>(), byName);
    EXPECT_EQ(byName->fullName(), platform::Object::TypeNameOf<Probe>());
    EXPECT_EQ(byName->kind(), platform::TypeKind::Component);
    EXPECT_EQ(TypeRegistry::Find("NoSuchType"), nullptr);
    EXPECT_EQ(TypeRegistry::FindEnum("TestMood")->NameOf(5), "Sleepy");
}

TEST(TypeRegistry, ARegisteredBaseLendsItsFieldsAndMethods) {
    const platform::TypeInfo* boss = TypeRegistry::Find<BossParams>();
    ASSERT_TRUE(boss);
    const auto names = boss->FieldNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "rage"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "speed"), names.end());
    EXPECT_TRUE(boss->IsA(*TypeRegistry::Find("TestParams")));
    EXPECT_TRUE(boss->IsA(*TypeRegistry::Find("DataAsset")));

    // Behaviours inherit the built-in SetEnabled without declaring a base.
    testsupport::TestWorld world;
    Probe& probe = world.MakeWith<Probe>();
    EXPECT_TRUE(TypeRegistry::Call(probe, "SetEnabled", platform::MethodArgument::FromBool(false)));
    EXPECT_FALSE(probe.enabled());
    EXPECT_TRUE(TypeRegistry::Call(probe, "SetValue", platform::MethodArgument::FromInt(12)));
    EXPECT_EQ(probe.value, 12);
    // Arguments are not converted: the text "12" is refused where SetValue takes a number, and the
    // refusal shows as a false return, just as for the unknown method below.
    EXPECT_FALSE(TypeRegistry::Call(probe, "SetValue", platform::MethodArgument::FromString("12")));
    EXPECT_FALSE(TypeRegistry::Call(probe, "Explode"));
    EXPECT_EQ(probe.value, 12);
}

TEST(ContentValidators, ARegisteredValidatorReportsAgainstTheAssetsFile) {
    testsupport::TestWorld world;
    testsupport::TempContent content;
    content.Write("assets/Hero.json", R"({"type": "TestParams", "fields": {"lives": -1}})");
    content.Write("assets/Fine.json", R"({"type": "TestParams", "fields": {"lives": 2}})");
    platform::ContentLibrary& library = content.Load();
    // A negative number loads without a problem; the rule on lives is applied by Verify.
    ASSERT_TRUE(content.check().ok());
    library.Verify(content.check());
    // Asserted, because the next check indexes the first problem. Fine.json must add none.
    ASSERT_EQ(content.check().problems().size(), 1u);
    EXPECT_EQ(content.check().problems()[0].Text(),
              "content/assets/Hero.json: $.fields.lives: lives must not be negative");
}
