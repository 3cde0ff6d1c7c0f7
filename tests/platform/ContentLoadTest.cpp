/*
 * Loads small sets of JSON files and checks both outcomes: faulty content yields problems that
 * name the file and the JSON path, and sound content yields assets with their fields and
 * references set. Load reads the content and fills the check, and Verify adds what it finds to
 * that same check. LoadOrThrow is the variant that turns a problem into an exception. The table of
 * faulty cases expects exactly one problem per case, so a follow-on error fails it just as a
 * missing one does.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/base/Math.h"
#include "platform/content/ContentError.h"
#include "platform/content/Resources.h"
#include "platform/content/Sprite.h"
#include "platform/scenes/Template.h"
#include "support/ContentTestTypes.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using contenttest::BossParams;
using contenttest::Mood;
using contenttest::Params;
using testsupport::TempContent;
using testsupport::TestWorld;

namespace {

// One faulty set of content and the single problem it must give. The files are named relative to
// the content root, while the expected file starts with content/. File and path are compared
// exactly, but fragment need only occur somewhere in the message. An empty jsonPath stands for
// text that does not parse, where no path can be given.
struct ProblemCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::string file;
    std::string jsonPath;
    std::string fragment;
};

// A sound template written next to the files of each case. It must cause no problem itself, or the
// count of one would fail.
const char* const kProbeTemplate = R"({"root": {"id": "root", "components": [{"type": "TestProbe"}]}})";

// Joins the problems into a failure message, so a wrong count shows what was reported.
std::string Listing(const platform::ContentCheck& check) {
    std::string out;
    for (const auto& p : check.problems()) out += "\n  " + p.Text();
    return out;
}

}  // namespace

TEST(ContentLoad, EachProblemNamesItsFileAndJsonPath) {
    const std::vector<ProblemCase> cases = {
        {"unknown field",
         {{"assets/Params.json", R"({"type": "TestParams", "fields": {"speeed": 2}})"}},
         "content/assets/Params.json",
         "$.fields.speeed",
         "unknown field 'speeed' of TestParams"},
        {"wrong kind",
         {{"assets/Params.json", R"({"type": "TestParams", "fields": {"speed": "fast"}})"}},
         "content/assets/Params.json",
         "$.fields.speed",
         "expected a number, got a string"},
        {"integer expected",
         {{"assets/Params.json", R"({"type": "TestParams", "fields": {"entries": [{"count": 1}, {"count": 2.5}]}})"}},
         "content/assets/Params.json",
         "$.fields.entries[1].count",
         "expected an integer"},
        {"vector of wrong size",
         {{"assets/Params.json", R"({"type": "TestParams", "fields": {"offset": [1, 2]}})"}},
         "content/assets/Params.json",
         "$.fields.offset",
         "expected an array of 3 numbers"},
        {"unknown enum value",
         {{"assets/Params.json", R"({"type": "TestParams", "fields": {"mood": "Furious"}})"}},
         "content/assets/Params.json",
         "$.fields.mood",
         "unknown TestMood value 'Furious'"},
        {"enum number that is not a value",
         {{"assets/Params.json", R"({"type": "TestParams", "fields": {"mood": 3}})"}},
         "content/assets/Params.json",
         "$.fields.mood",
         "3 is not a value of TestMood"},
        {"dangling asset reference",
         {{"assets/Params.json", R"({"type": "TestParams", "fields": {"other": {"asset": "Missing"}}})"}},
         "content/assets/Params.json",
         "$.fields.other",
         "dangling reference: no asset 'Missing'"},
        {"reference to an asset of another type",
         {{"assets/Params.json", R"({"type": "TestParams", "fields": {"prefab": {"asset": "Params"}}})"}},
         "content/assets/Params.json",
         "$.fields.prefab",
         "expected a reference to platform.Template"},
        {"malformed JSON",
         {{"assets/Params.json", R"({"type": "TestParams", "fields": {)"}},
         "content/assets/Params.json",
         "",
         "malformed JSON"},
        {"unknown type",
         {{"assets/Params.json", R"({"type": "Nope", "fields": {}})"}},
         "content/assets/Params.json",
         "$.type",
         "unknown type 'Nope'"},
        {"component type used as a data asset",
         {{"assets/Params.json", R"({"type": "TestProbe"})"}},
         "content/assets/Params.json",
         "$.type",
         "not a data asset type"},
        {"unknown component type in a scene",
         {{"scenes/Level.json", R"({"objects": [{"id": "a", "components": [{"type": "Nope"}]}]})"}},
         "content/scenes/Level.json",
         "$.objects[0].components[0].type",
         "unknown component type 'Nope'"},
        {"unknown field of a component deep in a scene",
         {{"scenes/Level.json",
           R"({"objects": [{"id": "a", "children": [{"id": "b", "components": [{"type": "TestProbe", "fields": {"nope": 1}}]}]}]})"}},
         "content/scenes/Level.json",
         "$.objects[0].children[0].components[0].fields.nope",
         "unknown field 'nope'"},
        {"dangling object reference in a scene",
         {{"scenes/Level.json",
           R"({"objects": [{"id": "a", "components": [{"type": "TestProbe", "fields": {"target": {"ref": "ghost"}}}]}]})"}},
         "content/scenes/Level.json",
         "$.objects[0].components[0].fields.target",
         "dangling reference: no object or component with id 'ghost'"},
        {"reference to a component the object lacks",
         {{"scenes/Level.json",
           R"({"objects": [{"id": "a", "components": [{"type": "TestProbe", "fields": {"peer": {"ref": "b"}}}]}, {"id": "b"}]})"}},
         "content/scenes/Level.json",
         "$.objects[0].components[0].fields.peer",
         "object 'b' has no"},
        {"unknown key of an object",
         {{"scenes/Level.json", R"({"objects": [{"id": "a", "colour": "red"}]})"}},
         "content/scenes/Level.json",
         "$.objects[0].colour",
         "unknown key 'colour'"},
        {"the same id twice",
         {{"scenes/Level.json", R"({"objects": [{"id": "a"}, {"id": "a"}]})"}},
         "content/scenes/Level.json",
         "$.objects[1].id",
         "used twice"},
        {"dangling template reference in a template",
         {{"templates/Enemy.json",
           R"({"root": {"components": [{"type": "TestProbe", "fields": {"prefab": {"template": "Ghost"}}}]}})"}},
         "content/templates/Enemy.json",
         "$.root.components[0].fields.prefab",
         "dangling reference: no template 'Ghost'"},
        {"unknown method in an event list",
         {{"templates/Button.json",
           R"({"root": {"id": "b", "components": [{"type": "TestProbe", "fields": {"onClick": [{"target": {"ref": "b", "component": "TestProbe"}, "method": "Explode"}]}}]}})"}},
         "content/templates/Button.json",
         "$.root.components[0].fields.onClick[0].method",
         "unknown method 'Explode' on TestProbe"},
        {"wrong argument kind in an event list",
         {{"templates/Button.json",
           R"({"root": {"id": "b", "components": [{"type": "TestProbe", "fields": {"onClick": [{"target": {"ref": "b", "component": "TestProbe"}, "method": "SetValue", "argument": "seven"}]}}]}})"}},
         "content/templates/Button.json",
         "$.root.components[0].fields.onClick[0].argument",
         "expected an integer, got a string"},
        {"objects nested without end",
         {{"scenes/Level.json",
           [] {
               // Builds 300 objects nested in one another by opening all the children lists and
               // then closing them in turn. The text itself is well formed, so the problem must
               // come from the depth limit and not from the JSON parser.
               std::string deep = R"({"objects": [)";
               for (int i = 0; i < 300; ++i) deep += R"({"children": [)";
               for (int i = 0; i < 300; ++i) deep += "]}";
               return deep + "]}";
           }()}},
         "content/scenes/Level.json",
         "$.objects[0]" +
             [] {
                 std::string path;
                 // The path of the first object past the limit. With $.objects[0] as level 0, a
                 // child 257 steps down is at level 257, the first one beyond 256. The objects
                 // below it add no problems of their own, which keeps the count at one.
                 for (int i = 0; i < 257; ++i) path += ".children[0]";
                 return path;
             }(),
         "nest deeper than 256 levels"},
        {"object reference in a data asset",
         {{"assets/Params.json", R"({"type": "TestParams", "fields": {"other": {"ref": "x"}}})"}},
         "content/assets/Params.json",
         "$.fields.other",
         "only scene and template files have objects"},
    };
    for (const ProblemCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        TempContent content;
        content.Write("templates/Probe.json", kProbeTemplate);
        for (const auto& [file, text] : c.files) content.Write(file, text);
        platform::ContentLibrary& library = content.Load();
        // Some faults may come up only in this second step, so the problems are counted after
        // both.
        library.Verify(content.check());
        const auto& problems = content.check().problems();
        // The checks below read the first element, so the test must stop here if the list is
        // empty.
        ASSERT_EQ(problems.size(), 1u) << Listing(content.check());
        EXPECT_EQ(problems[0].file, c.file);
        EXPECT_EQ(problems[0].jsonPath, c.jsonPath);
        EXPECT_NE(problems[0].message.find(c.fragment), std::string::npos) << problems[0].Text();
        // A result of 0 means the text starts with the file, followed by a colon and the path, as
        // in content/assets/Params.json: $.fields.speeed. When there is no path, the file alone is
        // expected at the start.
        EXPECT_EQ(problems[0].Text().find(c.file + (c.jsonPath.empty() ? "" : ": " + c.jsonPath)), 0u);
    }
}

TEST(ContentLoad, EveryProblemOfAFileIsListedNotOnlyTheFirst) {
    TestWorld world;
    TempContent content;
    // Three faults around one sound field: two of the wrong kind and one unknown name. A bad field
    // must not end the reading of those after it, and the problems are expected in the order in
    // which the fields stand in the file.
    content.Write("assets/Params.json",
                  R"({"type": "TestParams", "fields": {"speed": true, "lives": "three", "title": "ok", "bogus": 1}})");
    content.Load();
    std::vector<std::string> paths;
    for (const auto& p : content.check().problems()) paths.push_back(p.jsonPath);
    EXPECT_EQ(paths, (std::vector<std::string>{"$.fields.speed", "$.fields.lives", "$.fields.bogus"}));
}

TEST(ContentLoad, AMalformedAssetIsReportedOnceNotAgainByWhatRefersToIt) {
    TestWorld world;
    TempContent content;
    content.Write("assets/Broken.json", "{ nope");
    // The reference names an asset whose file exists but does not parse. It must not count as
    // dangling, or one mistake would be listed under two files.
    content.Write("assets/User.json", R"({"type": "TestParams", "fields": {"other": {"asset": "Broken"}}})");
    content.Load();
    ASSERT_EQ(content.check().problems().size(), 1u) << Listing(content.check());
    EXPECT_EQ(content.check().problems()[0].file, "content/assets/Broken.json");
}

TEST(ContentLoad, AssetsReferToEachOtherInCyclesAndAreEnabledOnceAllFieldsAreSet) {
    TestWorld world;
    TempContent content;
    content.Write("templates/Coin.json", R"({"root": {"name": "Coin"}})");
    content.Write("assets/tables/A.json", R"({"type": "TestParams", "fields": {
        "speed": 2.5, "lives": 7, "title": "first", "mood": "Sleepy", "offset": [1, 2, 3], "turn": [0, 90, 0],
        "entries": [{"name": "x", "count": 1}, {"name": "y"}], "numbers": [4, 5, 6],
        "other": {"asset": "tables/B"}, "prefab": {"template": "Coin"}, "icon": {"sprite": "ui/VibOn"}}})");
    content.Write("assets/tables/B.json",
                  R"({"type": "TestParams", "fields": {"mood": 1, "other": {"asset": "tables/A"}}})");
    content.Write("assets/Boss.json", R"({"type": "TestBossParams", "fields": {"speed": 9, "rage": 0.5}})");
    content.Write("resources/Managers/Settings.json", R"({"type": "TestParams", "fields": {"title": "resource"}})");
    platform::ContentLibrary& library = content.Load();
    ASSERT_TRUE(content.check().ok()) << Listing(content.check());

    // Assets are looked up by their path without the assets/ folder and the .json ending, so
    // tables/A is the file assets/tables/A.json.
    auto* a = library.GetAsset<Params>("tables/A");
    auto* b = library.GetAsset<Params>("tables/B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetName(), "A");
    EXPECT_EQ(a->other.Get(), b);
    EXPECT_EQ(b->other.Get(), a);
    // A and B refer to each other, so whichever is enabled first would find the other's fields
    // unset if assets were filled and enabled one at a time. Both being right here means that
    // setting fields and enabling are separate passes.
    EXPECT_EQ(a->otherAtEnable.Get(), b) << "OnAssetEnable runs after every reference is set";
    EXPECT_EQ(b->otherAtEnable.Get(), a);
    // A is also reached through B, which must not enable it a second time.
    EXPECT_EQ(a->enableCalls, 1);
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_EQ(a->lives, 7);
    EXPECT_EQ(a->title, "first");
    EXPECT_EQ(a->mood, Mood::Sleepy);
    // B gives its mood as the number 1 and A by name; both forms are accepted for an enum.
    EXPECT_EQ(b->mood, Mood::Angry);
    EXPECT_EQ(a->offset, glm::vec3(1, 2, 3));
    // A dot product near 1 means the same rotation. The sign counts here, so the quaternion must
    // match the one from Euler and not its negative.
    EXPECT_NEAR(glm::dot(a->turn, platform::Math::Euler({0, 90, 0})), 1.0f, 1e-5f);
    ASSERT_EQ(a->entries.size(), 2u);
    EXPECT_EQ(a->entries[0].name, "x");
    EXPECT_EQ(a->entries[0].count, 1);
    EXPECT_EQ(a->entries[1].count, 0) << "a member left out keeps its default";
    EXPECT_EQ(a->numbers, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(a->prefab.Get(), library.FindTemplate("Coin"));
    ASSERT_TRUE(a->icon);
    EXPECT_EQ(a->icon->path(), "ui/VibOn");
    // Compares addresses: asking for the path again must return the object the asset already
    // refers to. The test writes no file for this sprite, and loading still reports no problem.
    EXPECT_EQ(a->icon.Get(), &library.GetSprite("ui/VibOn")) << "one sprite object per path";

    auto* boss = library.GetAsset<BossParams>("Boss");
    ASSERT_TRUE(boss);
    EXPECT_FLOAT_EQ(boss->speed, 9.0f) << "a field of the registered base";
    EXPECT_FLOAT_EQ(boss->rage, 0.5f);

    // Derived types count as well: A, B, Settings and Boss make four, while asking for the derived
    // type finds just Boss.
    EXPECT_EQ(library.FindAll<Params>().size(), 4u);
    EXPECT_EQ(library.FindAll<BossParams>().size(), 1u);
    // The folder is relative to resources/, so Managers means resources/Managers.
    const auto managers = platform::Resources::LoadAll<Params>("Managers");
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers[0]->title, "resource");
    // The same object is also found under its full path, which keeps the resources/ prefix that
    // assets/ files do not have.
    EXPECT_EQ(managers[0], library.GetAsset<Params>("resources/Managers/Settings"));
    // A folder that does not exist gives an empty list and not an error.
    EXPECT_TRUE(platform::Resources::LoadAll<Params>("Elsewhere").empty());
}

TEST(ContentLoad, LoadOrThrowRaisesTheFirstProblemAsAContentError) {
    TempContent content;
    content.Write("assets/Params.json", R"({"type": "TestParams", "fields": {"lives": 1.5}})");
    // Built directly on the temporary folder instead of through content.Load, because the test
    // needs the call that throws.
    platform::ContentLibrary library(content.root());
    try {
        library.LoadOrThrow();
        // Reached only if nothing was thrown; without it, a load that accepted 1.5 as an integer
        // would pass unnoticed.
        FAIL() << "no error";
    } catch (const platform::ContentError& e) {
        EXPECT_EQ(e.file(), "content/assets/Params.json");
        EXPECT_EQ(e.jsonPath(), "$.fields.lives");
        // The exception's text joins file, path and message with colons, and the message quotes
        // the value that was refused.
        EXPECT_EQ(std::string(e.what()), "content/assets/Params.json: $.fields.lives: expected an integer, got 1.5");
    }
}
