/*
 * Checks what happens when a component of a template instantiates further templates while the
 * first instantiation is still running. SpawnerTemplate builds the JSON of a one-object template
 * whose spawner names the next template, and CountNamed tallies what ended up in the scene. One
 * test lets a template name itself and expects the chain to be cut off with logged errors; the
 * other strings different templates together and expects none.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/scenes/Template.h"
#include "support/Spawner.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using platform::SceneObject;
using testsupport::TempContent;
using testsupport::TestWorld;

namespace {

// An empty prefab is written as JSON null, which ends a chain. Names are inserted without
// escaping, so they must not contain quotes or backslashes.
std::string SpawnerTemplate(const std::string& name, const std::string& prefab, int copies) {
    return R"({"root": {"name": ")" + name + R"(", "components": [{"type": "TestSpawner", "fields": {"prefab": )" +
           (prefab.empty() ? std::string("null") : R"({"template": ")" + prefab + R"("})") + R"(, "copies": )" +
           std::to_string(copies) + "}}]}}";
}

// Looks at the scene's roots only; a copy placed under a parent would not be counted.
std::size_t CountNamed(platform::Scene& scene, const std::string& name) {
    std::size_t n = 0;
    for (const auto& root : scene.roots()) n += root->GetName() == name ? 1 : 0;
    return n;
}

}  // namespace

TEST(TemplateDepth, ATemplateThatInstantiatesItselfFromItsCallbackStopsWithAClearError) {
    // One copy per level is a chain; two per level would double at every level without a stop.
    for (int copies : {1, 2}) {
        SCOPED_TRACE(copies);
        TestWorld world;
        TempContent content;
        content.Write("templates/Echo.json", SpawnerTemplate("Echo", "Echo", copies));
        content.Write("templates/Plain.json", R"({"root": {"name": "Plain"}})");
        platform::ContentLibrary& library = content.Load();
        ASSERT_TRUE(content.check().ok());

        SceneObject& first = *library.FindTemplate("Echo")->Instantiate(&world.scene());
        EXPECT_EQ(first.GetName(), "Echo");
        const std::size_t made = CountNamed(world.scene(), "Echo");
        // The exact limit is left open. The upper bound still catches doubling that runs on: with
        // two copies per level, eight full levels alone would make 1 + 2 + 4 + ... + 128 = 255.
        EXPECT_GT(made, 1u);
        EXPECT_LT(made, 200u) << "a runaway chain stops as a whole";
        EXPECT_GE(world.logs().CountLevel(platform::LogLevel::Error), 1u);
        EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "template Echo")) << world.logs().Text();
        EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "deeper than")) << world.logs().Text();

        // The stop is over once the outermost call returns: the next chain goes as deep again.
        library.FindTemplate("Plain")->Instantiate(&world.scene());
        EXPECT_EQ(CountNamed(world.scene(), "Plain"), 1u);
        library.FindTemplate("Echo")->Instantiate(&world.scene());
        // The second chain must be as long as the first, so a depth count left over from the first
        // call would show up as a smaller total.
        EXPECT_EQ(CountNamed(world.scene(), "Echo"), 2 * made);
    }
}

TEST(TemplateDepth, TemplatesThatInstantiateOthersFromTheirCallbacksNestFreely) {
    TestWorld world;
    TempContent content;
    const int levels = 12;
    for (int i = 0; i < levels; ++i) {
        // L0 names L1 and so on up to L11, whose empty next ends the chain, so twelve
        // instantiations are nested at the deepest point.
        const std::string next = i + 1 < levels ? "L" + std::to_string(i + 1) : "";
        content.Write("templates/L" + std::to_string(i) + ".json", SpawnerTemplate("L" + std::to_string(i), next, 1));
    }
    platform::ContentLibrary& library = content.Load();
    ASSERT_TRUE(content.check().ok());
    library.FindTemplate("L0")->Instantiate(&world.scene());
    for (int i = 0; i < levels; ++i) EXPECT_EQ(CountNamed(world.scene(), "L" + std::to_string(i)), 1u) << i;
    EXPECT_EQ(world.logs().CountLevel(platform::LogLevel::Error), 0u) << world.logs().Text();
}
