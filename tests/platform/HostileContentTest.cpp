/*
 * Feeds extreme or broken content to the content library and checks that it ends in an error
 * naming a file and a JSON path, not in a crash or a wrapped number. The table-driven tests list
 * FileCase rows and hand them to ExpectOneProblem, which writes the text into a temporary folder,
 * loads and verifies it, and compares the single problem found. Numbers and Branch are registered
 * here so that the JSON texts can reach many number widths and a record that nests in itself. Two
 * tests go the other way and check that values just inside the limits still load. The last two put
 * links, folders and a locked folder on disk, where the entry itself is at fault and not its text.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/AnimationCurve.h"
#include "platform/base/Gradient.h"
#include "platform/content/ContentError.h"
#include "platform/reflection/AnimationCurveCodec.h"
#include "platform/reflection/GradientCodec.h"
#include "platform/reflection/TypeBuilder.h"
#include "support/ContentTestTypes.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using contenttest::Params;
using testsupport::TempContent;
using testsupport::TestWorld;

namespace hostile {

// A branch of itself: data as deep as the authors care to nest it.
struct Branch {
    // A vector may name the still incomplete Branch as its element type (since C++17), while a
    // plain Branch member could not. This is what lets one registered record nest to any depth.
    std::vector<Branch> branches;
    float weight = 0.0f;
};

// A field of every number type content reads.
class Numbers : public platform::DataAsset {
public:
    // The widths differ so that each has its own limit in the tables below: 1e39 overflows this
    // float while 1e300 fits the double, 256 is one past the byte, 40000 is past the short's
    // 32767, and -1 is below the unsigned range.
    float single = 0.0f;
    double wide = 0.0;
    std::uint8_t small = 0;
    std::int16_t shortInt = 0;
    unsigned int count = 0;
    // Reads down to -9223372036854775808. The table's 18446744073709551616 is 2 to the power 64,
    // too big even for an unsigned 64-bit integer, so that row expects "expected an integer" and
    // not a range message.
    std::int64_t big = 0;
    platform::AnimationCurve curve;
    platform::Gradient gradient;
    glm::vec2 flat{0.0f};
    glm::vec4 colour{0.0f};
    // Gives the tables a path through a nested record, such as $.fields.tree.weight.
    Branch tree;
};

// A Record is written in place as a bare object, such as {"weight": 2}, with no type key of its
// own.
STRONDEL_REGISTER(Branch, "TestBranch", platform::TypeKind::Record)
    .Field("branches", &Branch::branches)
    .Field("weight", &Branch::weight);

// These strings are what the JSON texts and the expected paths use, such as $.fields.single, so
// renaming one here means changing the tables as well.
STRONDEL_REGISTER(Numbers, "TestNumbers", platform::TypeKind::DataAsset)
    .Field("single", &Numbers::single)
    .Field("wide", &Numbers::wide)
    .Field("small", &Numbers::small)
    .Field("shortInt", &Numbers::shortInt)
    .Field("count", &Numbers::count)
    .Field("big", &Numbers::big)
    .Field("curve", &Numbers::curve)
    .Field("gradient", &Numbers::gradient)
    .Field("flat", &Numbers::flat)
    .Field("colour", &Numbers::colour)
    .Field("tree", &Numbers::tree);

}  // namespace hostile

namespace {

namespace fs = std::filesystem;

// Streamed into count assertions, so that a wrong number of problems shows which ones were
// reported. With no problems it gives an empty string.
std::string Listing(const platform::ContentCheck& check) {
    std::string out;
    for (const auto& p : check.problems()) out += "\n  " + p.Text();
    return out;
}

// Repeats open, adds inner once, then repeats close: Nested("[", "", "]", 3) gives [[[]]]. It
// loops and does not recurse, so a huge depth costs no stack while the text is built.
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int depth) {
    std::string text;
    // This is the exact final length, for example 200000 for 100000 pairs of one-character
    // brackets, so the appends do not reallocate. The depth must not be negative, as the cast
    // would turn it into a huge size.
    text.reserve((open.size() + close.size()) * static_cast<std::size_t>(depth) + inner.size());
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// The fields are pasted in as raw JSON without their outer braces, so a caller can pass several
// members separated by commas.
std::string NumbersAsset(const std::string& fields) { return R"({"type": "TestNumbers", "fields": {)" + fields + "}}"; }

// The root has the id b and the onClick entry targets that same id, so the event needs no other
// file. The argument is raw JSON: 4294967297 arrives as a number, and a string would need its own
// quotes.
std::string Button(const std::string& method, const std::string& argument) {
    return R"({"root": {"id": "b", "components": [{"type": "TestProbe", "fields": {"onClick": [)"
           R"({"target": {"ref": "b", "component": "TestProbe"}, "method": ")" +
           method + R"(", "argument": )" + argument + "}]}}]}}";
}

// One table row: a text, the place to write it, and the single problem it must cause.
struct FileCase {
    const char* what;
    std::string file;  // relative to the content folder
    std::string text;
    // Empty for text that cannot be parsed as a whole, where there is no value to point at.
    std::string jsonPath;
    // Searched for anywhere in the message, so a row does not have to repeat the full wording.
    std::string fragment;
    bool pathIsPrefix = false;  // deep values: the path is shortened
};

// Loads `text` as `file` beside nothing else, builds it once, and expects exactly one problem,
// reported against the file at `jsonPath`; without a sink the same problem is a ContentError.
void ExpectOneProblem(const FileCase& c) {
    // All rows share the assertions below, so a failure needs the row's description to be traced
    // back.
    SCOPED_TRACE(c.what);
    // Problems name files from the content folder down: assets/N.json is reported as
    // content/assets/N.json.
    const std::string shown = "content/" + c.file;
    {
        // The world and the folder of this first load end with the block, so the second load
        // further down starts from its own.
        TestWorld world;
        TempContent content;
        content.Write(c.file, c.text);
        platform::ContentLibrary& library = content.Load();
        // Load and Verify report into the same check, so a fault found by both would count twice
        // and fail the size test below.
        library.Verify(content.check());
        const auto& problems = content.check().problems();
        // Has to stop the function on a wrong count, because the lines after it index problems[0].
        ASSERT_EQ(problems.size(), 1u) << Listing(content.check());
        EXPECT_EQ(problems[0].file, shown);
        if (c.pathIsPrefix) {
            // A search by rfind from position 0 can only match at the very front, so this tests
            // for a prefix: $[0][0][0] accepts a longer path that begins that way.
            EXPECT_EQ(problems[0].jsonPath.rfind(c.jsonPath, 0), 0u) << problems[0].jsonPath;
        } else {
            EXPECT_EQ(problems[0].jsonPath, c.jsonPath);
        }
        EXPECT_NE(problems[0].message.find(c.fragment), std::string::npos) << problems[0].Text();
        // The nesting rows hold tens of thousands of brackets, so printing such a path or value in
        // full would break this bound.
        EXPECT_LT(problems[0].Text().size(), 400u) << "one readable line";
        EXPECT_EQ(problems[0].Text().find('\n'), std::string::npos);
    }
    // Rows for scenes and templates end here; only those under assets/ are loaded a second time.
    if (c.file.rfind("assets/", 0) == 0) {
        TempContent content;
        content.Write(c.file, c.text);
        // Built straight on the folder without a check to collect problems, so the fault has to
        // come out of LoadOrThrow as an exception.
        platform::ContentLibrary library(content.root());
        try {
            library.LoadOrThrow();
            // Reached only when nothing was thrown. An exception of another type passes the
            // handler below and fails the test through the framework.
            ADD_FAILURE() << "no ContentError";
        } catch (const platform::ContentError& e) {
            EXPECT_EQ(e.file(), shown);
            // Compares by prefix for every row, so a row with an empty jsonPath accepts any path
            // here, while the first half demanded an exact match.
            EXPECT_EQ(e.jsonPath().rfind(c.jsonPath, 0), 0u) << e.what();
        }
    }
}

}  // namespace

// Sends the same range rule through the separate routes by which a number is read: plain fields,
// records, vectors, rotations, curves, gradients, object transforms, layers and event arguments.
TEST(HostileContent, NumbersOutsideTheirTypesRangeAreContentErrorsNamingFileAndPath) {
    // The largest float is about 3.4028e38, so 1e39 and -3.5e38 lie outside. The integers are
    // picked so that a plain cast to 32 bits would yield a believable value: 4294967297 would
    // become 1, 4294967296 would become 0 and -2147483649 would become 2147483647. The field
    // "turn" takes three numbers as Euler degrees and four as a quaternion, so both forms have
    // rows, and a quaternion of length zero is refused because it cannot be normalised.
    const std::vector<FileCase> cases = {
        {"float beyond float range", "assets/N.json", NumbersAsset(R"("single": 1e39)"), "$.fields.single",
         "out of range for float"},
        {"negative float beyond float range", "assets/N.json", NumbersAsset(R"("single": -3.5e38)"), "$.fields.single",
         "out of range for float"},
        {"float field of a record", "assets/N.json", NumbersAsset(R"("tree": {"weight": 1e39})"),
         "$.fields.tree.weight", "out of range for float"},
        {"vector element", "assets/N.json", NumbersAsset(R"("flat": [0, 1e39])"), "$.fields.flat[1]",
         "out of range for float"},
        {"colour element", "assets/N.json", NumbersAsset(R"("colour": [0, 0, 0, -1e40])"), "$.fields.colour[3]",
         "out of range for float"},
        {"rotation in Euler degrees", "assets/P.json", R"({"type": "TestParams", "fields": {"turn": [0, 1e39, 0]}})",
         "$.fields.turn[1]", "out of range for float"},
        {"quaternion component", "assets/P.json", R"({"type": "TestParams", "fields": {"turn": [1e39, 0, 0, 1]}})",
         "$.fields.turn[0]", "out of range for float"},
        {"quaternion of length zero", "assets/P.json", R"({"type": "TestParams", "fields": {"turn": [0, 0, 0, 0]}})",
         "$.fields.turn", "length"},
        {"constant curve", "assets/N.json", NumbersAsset(R"("curve": 1e39)"), "$.fields.curve",
         "out of range for float"},
        {"curve key", "assets/N.json", NumbersAsset(R"("curve": [[0, 1], [1, 1e39]])"), "$.fields.curve[1][1]",
         "out of range for float"},
        {"gradient alpha", "assets/N.json", NumbersAsset(R"("gradient": {"alphaKeys": [{"time": 0, "alpha": 1e39}]})"),
         "$.fields.gradient.alphaKeys[0].alpha", "out of range for float"},
        {"int that would wrap", "assets/P.json", R"({"type": "TestParams", "fields": {"lives": 4294967297}})",
         "$.fields.lives", "out of range for int"},
        {"unsigned byte", "assets/N.json", NumbersAsset(R"("small": 256)"), "$.fields.small", "out of range"},
        {"negative unsigned", "assets/N.json", NumbersAsset(R"("count": -1)"), "$.fields.count", "out of range"},
        {"short", "assets/N.json", NumbersAsset(R"("shortInt": 40000)"), "$.fields.shortInt", "out of range"},
        {"integer beyond 64 bits", "assets/N.json", NumbersAsset(R"("big": 18446744073709551616)"), "$.fields.big",
         "expected an integer"},
        {"object position", "scenes/Level.json", R"({"objects": [{"transform": {"position": [1e39, 0, 0]}}]})",
         "$.objects[0].transform.position[0]", "out of range for float"},
        {"object rotation", "scenes/Level.json",
         R"({"objects": [{"children": [{"transform": {"rotation": [0, 0, 0, 1e39]}}]}]})",
         "$.objects[0].children[0].transform.rotation[3]", "out of range for float"},
        {"layer that would wrap to 0", "scenes/Level.json", R"({"objects": [{"layer": 4294967296}]})",
         "$.objects[0].layer", "out of range"},
        {"event argument that would wrap", "templates/Button.json", Button("SetValue", "4294967297"),
         "$.root.components[0].fields.onClick[0].argument", "out of range for int"},
        {"negative event argument that would wrap", "templates/Button.json", Button("SetValue", "-2147483649"),
         "$.root.components[0].fields.onClick[0].argument", "out of range for int"},
        {"event argument beyond float range", "templates/Button.json", Button("SetScale", "1e39"),
         "$.root.components[0].fields.onClick[0].argument", "out of range for float"},
        {"enumeration number that would wrap", "templates/Button.json", Button("SetMood", "4294967297"),
         "$.root.components[0].fields.onClick[0].argument", "is not a value of TestMood"},
    };
    // An ASSERT inside ExpectOneProblem leaves only that call, so the remaining rows still run
    // after a failure.
    for (const FileCase& c : cases) ExpectOneProblem(c);
}

// The counterpart of the table above: one load holds the extreme values that must be accepted, and
// each step then reads some of them back.
TEST(HostileContent, NumbersAtTheEdgesOfTheirTypesAreRead) {
    TestWorld world;
    TempContent content;
    // 255, -32768, 4294967295 and -9223372036854775808 are the exact ends of their types, and
    // 3.4e38 lies just under the float maximum. -1e-45 is below the smallest normal float and must
    // still be accepted, not taken for a range error.
    content.Write(
        "assets/N.json",
        NumbersAsset(R"("single": -3.4e38, "wide": 1e300, "small": 255, "shortInt": -32768, "count": 4294967295,
                             "big": -9223372036854775808, "curve": 3.4e38, "flat": [3.4e38, -1e-45])"));
    // The length of this quaternion is 6e38 and its squares are near 1e77, both beyond a float, so
    // normalising it with plain float arithmetic would overflow. Four equal parts must come out as
    // 0.5 each.
    content.Write("assets/P.json", R"({"type": "TestParams", "fields": {"turn": [3e38, 3e38, 3e38, 3e38]}})");
    // The lowest 32-bit int, one above the -2147483649 that the rejection table expects to fail.
    content.Write("templates/Button.json", Button("SetValue", "-2147483648"));
    content.Write("templates/Scaler.json", Button("SetScale", "3.4e38"));
    platform::ContentLibrary& library = content.Load();
    library.Verify(content.check());
    // Some lookups below are dereferenced without a null test of their own, so the test must not
    // go on after a failed load.
    ASSERT_TRUE(content.check().ok()) << Listing(content.check());
    auto* n = library.GetAsset<hostile::Numbers>("N");
    ASSERT_TRUE(n);
    EXPECT_FLOAT_EQ(n->single, -3.4e38f);
    EXPECT_DOUBLE_EQ(n->wide, 1e300);
    EXPECT_EQ(n->small, 255);
    EXPECT_EQ(n->shortInt, -32768);
    EXPECT_EQ(n->count, 4294967295u);
    EXPECT_EQ(n->big, INT64_MIN);
    // A curve written as a bare number is constant, so a sample at 0.5 gives the number back.
    EXPECT_FLOAT_EQ(n->curve.Evaluate(0.5f), 3.4e38f);
    EXPECT_FLOAT_EQ(n->flat.x, 3.4e38f);
    const glm::quat turn = library.GetAsset<Params>("P")->turn;
    EXPECT_NEAR(turn.w, 0.5f, 1e-6f) << "a quaternion near the top of the float range is normalised";
    EXPECT_NEAR(turn.x, 0.5f, 1e-6f);

    // The argument shows up only when the event runs, so the template has to be instantiated and
    // its event invoked before the probe can be read.
    auto& button = *library.FindTemplate("Button")->Instantiate(&world.scene());
    auto* probe = button.GetComponent<contenttest::Probe>();
    probe->onClick.Invoke();
    // Written as a subtraction because 2147483648 does not fit an int, so the literal -2147483648
    // would have a wider type.
    EXPECT_EQ(probe->value, -2147483647 - 1);
    auto& scaler = *library.FindTemplate("Scaler")->Instantiate(&world.scene());
    auto* scaling = scaler.GetComponent<contenttest::Probe>();
    scaling->onClick.Invoke();
    EXPECT_FLOAT_EQ(scaling->scale, 3.4e38f);
}

TEST(HostileContent, TextThatIsNotUsableJsonIsAContentErrorNamingTheFile) {
    // Put together from pieces because a std::string made from a plain literal would end at the
    // zero byte; appended as a char, the byte stays in the text.
    const std::string nullByte = std::string(R"({"type": "TestParams", "fields": {"title": "a)") + '\0' + R"(b"}})";
    // These texts fail as a whole, so the expected path is empty. 1e309 is beyond even a double,
    // whose maximum is about 1.8e308, while the 1e39 used earlier parses and fails only at its
    // float field. In the UTF-8 row, C3 opens a two-byte sequence that 28 cannot continue.
    const std::vector<FileCase> cases = {
        {"number overflow in an asset", "assets/N.json", NumbersAsset(R"("wide": 1e309)"), "", "out of range"},
        {"negative number overflow in a scene", "scenes/Level.json",
         R"({"objects": [{"transform": {"position": [-1e309, 0, 0]}}]})", "", "out of range"},
        {"number overflow in a template", "templates/T.json", R"({"root": {"layer": 1e400}})", "", "out of range"},
        {"an empty file", "assets/Empty.json", "", "", "malformed JSON"},
        {"a truncated file", "scenes/Level.json", R"({"objects": [{"name": "A")", "", "malformed JSON"},
        {"invalid UTF-8 in a string", "assets/P.json",
         "{\"type\": \"TestParams\", \"fields\": {\"title\": \"caf\xC3\x28\"}}", "", "malformed JSON"},
        {"a raw control character in a string", "assets/P.json", nullByte, "", "malformed JSON"},
        {"text after the document", "assets/P.json", R"({"type": "TestParams"} {})", "", "malformed JSON"},
    };
    for (const FileCase& c : cases) ExpectOneProblem(c);
}

TEST(HostileContent, NestingDeeperThanTheLimitIsAContentErrorNotACrash) {
    // Each row nests far enough that a reader calling itself once per level could exhaust the
    // stack. In the children row one step adds an object and an array, so 20000 steps make 40000
    // levels. The row for the field "single" puts arrays where a float belongs, and still the
    // depth must be reported, not the wrong type.
    const std::vector<FileCase> cases = {
        {"a whole file of arrays", "assets/Deep.json", Nested("[", "", "]", 100000), "$[0][0][0]", "nests deeper than",
         true},
        {"a whole file of objects", "assets/Deep.json", Nested(R"({"a": )", "1", "}", 100000), "$.a.a.a",
         "nests deeper than", true},
        {"a deep field value", "assets/Deep.json", NumbersAsset(R"("single": )" + Nested("[", "", "]", 50000)),
         "$.fields.single[0][0]", "nests deeper than", true},
        // The rotation's error message prints the value it got.
        {"a deep rotation in a template", "templates/Deep.json",
         R"({"root": {"transform": {"rotation": [1, 2, 3, 4, 5, )" + Nested("[", "", "]", 50000) + "]}}}",
         "$.root.transform.rotation[5][0]", "nests deeper than", true},
        {"deep children in a scene", "scenes/Deep.json",
         R"({"objects": [)" + Nested(R"({"children": [)", "", "]}", 20000) + "]}", "$.objects[0].children[0]",
         "nests deeper than", true},
        {"a deep event argument", "templates/Button.json", Button("Rename", Nested("[", "", "]", 50000)),
         "$.root.components[0].fields.onClick[0].argument[0]", "nests deeper than", true},
    };
    for (const FileCase& c : cases) ExpectOneProblem(c);
}

TEST(HostileContent, ValuesNestedUpToTheLimitAreReadAndPrintedWithoutOverflowingTheStack) {
    // Just inside the parser's limit: the record reader and the message printer walk all of it.
    TestWorld world;
    TempContent content;
    const int depth = 300;  // three JSON levels per branch
    // Each step opens one object and one array, so 300 steps make 600 levels, inside the asset and
    // its fields and around the innermost weight object.
    content.Write("assets/Tree.json",
                  NumbersAsset(R"("tree": )" + Nested(R"({"branches": [)", R"({"weight": 2})", "]}", depth)));
    // Six elements fit neither form of a rotation, so this file is refused for its shape, and the
    // message then has to print a value with 900 nested arrays in it.
    content.Write("templates/Turn.json",
                  R"({"root": {"transform": {"rotation": [1, 2, 3, 4, 5, )" + Nested("[", "", "]", 900) + "]}}}");
    platform::ContentLibrary& library = content.Load();
    library.Verify(content.check());
    // The one problem belongs to the template, so the deep asset must have loaded without any.
    ASSERT_EQ(content.check().problems().size(), 1u) << Listing(content.check());
    const auto& problem = content.check().problems()[0];
    EXPECT_EQ(problem.file, "content/templates/Turn.json");
    EXPECT_EQ(problem.jsonPath, "$.root.transform.rotation");
    // The printed value starts with the real elements and must be cut short: the 900 opening
    // brackets alone would break the size bound below.
    EXPECT_NE(problem.message.find("got [1,2,3,4,5,[[[["), std::string::npos) << problem.message;
    EXPECT_LT(problem.message.size(), 200u) << problem.message;

    auto* n = library.GetAsset<hostile::Numbers>("Tree");
    ASSERT_TRUE(n);
    const hostile::Branch* branch = &n->tree;
    int levels = 0;
    // Follows the first child with a loop. The innermost branch gives only a weight, so its list
    // is empty and the walk ends after 300 steps.
    while (!branch->branches.empty()) {
        branch = &branch->branches.front();
        ++levels;
    }
    EXPECT_EQ(levels, depth);
    EXPECT_FLOAT_EQ(branch->weight, 2.0f);
}

TEST(HostileContent, ADuplicateKeyIsAnErrorAtItsPath) {
    // A key is a duplicate only within its own object, and the reported path ends in the repeated
    // key. In the row with "lives" twice, another key stands between the two, so comparing
    // neighbours would not be enough. In the list row only the second record repeats a key, so the
    // path has to carry its index, entries[1].
    const std::vector<FileCase> cases = {
        {"the type of an asset", "assets/P.json", R"({"type": "TestParams", "type": "TestNumbers"})", "$.type",
         "duplicate key 'type'"},
        {"a field", "assets/P.json", R"({"type": "TestParams", "fields": {"lives": 1, "speed": 2, "lives": 5}})",
         "$.fields.lives", "duplicate key 'lives'"},
        {"a member of a record in a list", "assets/P.json",
         R"({"type": "TestParams", "fields": {"entries": [{"name": "a"}, {"count": 1, "count": 2}]}})",
         "$.fields.entries[1].count", "duplicate key 'count'"},
        {"the target of a reference", "assets/P.json",
         R"({"type": "TestParams", "fields": {"other": {"asset": "P", "asset": "Q"}}})", "$.fields.other.asset",
         "duplicate key 'asset'"},
        {"the id of an object", "scenes/Level.json", R"({"objects": [{"name": "A"}, {"id": "a", "id": "b"}]})",
         "$.objects[1].id", "duplicate key 'id'"},
        {"the top level of a template", "templates/T.json", R"({"root": {}, "root": {"name": "B"}})", "$.root",
         "duplicate key 'root'"},
    };
    for (const FileCase& c : cases) ExpectOneProblem(c);
}

TEST(HostileContent, EntriesThatAreNotReadableFilesAreReportedByPath) {
    struct EntryCase {
        const char* what;
        std::string entry;  // relative to the content folder
        // A plain function pointer is enough because the lambdas capture nothing. It receives the
        // full path of the entry and may create more beside it, as the row with two links does.
        void (*make)(const fs::path& at);
        // Compared by index with the problems, so the order counts: A.json has to be reported
        // before B.json.
        std::vector<std::string> reported;
        std::string fragment;
    };
    // A link that loops or dangles cannot be followed to a file at all, while a link to a device
    // can be followed but does not end at a regular file. The two folder rows must be reported and
    // not passed over in silence.
    const std::vector<EntryCase> cases = {
        {"a link to itself",
         "assets/Loop.json",
         [](const fs::path& at) { fs::create_symlink(at.filename(), at); },
         {"assets/Loop.json"},
         "cannot be read"},
        {"two links to each other",
         "templates/A.json",
         [](const fs::path& at) {
             // A relative target is resolved from the link's own folder, so B.json means
             // templates/B.json. A link can be made before its target exists, which is what allows
             // the circle.
             fs::create_symlink("B.json", at);
             fs::create_symlink("A.json", at.parent_path() / "B.json");
         },
         {"templates/A.json", "templates/B.json"},
         "cannot be read"},
        {"a link to a device",
         "scenes/Null.json",
         [](const fs::path& at) { fs::create_symlink("/dev/null", at); },
         {"scenes/Null.json"},
         "not a regular file"},
        {"a folder named like a file",
         "assets/Folder.json",
         [](const fs::path& at) { fs::create_directories(at / "inner"); },
         {"assets/Folder.json"},
         "a folder"},
        {"a dangling link",
         "resources/Managers/Gone.json",
         [](const fs::path& at) { fs::create_symlink("Missing.json", at); },
         {"resources/Managers/Gone.json"},
         "cannot be read"},
        {"a link to a folder",
         "assets/Linked",
         [](const fs::path& at) {
             // The real folder is ordinary and empty, so only the link to it may be reported.
             fs::create_directories(at.parent_path() / "real");
             fs::create_symlink("real", at);
         },
         {"assets/Linked"},
         "link to a folder"},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        TempContent content;
        // A good asset next to the bad entry, looked up at the end to show that the load went on.
        content.Write("assets/Fine.json", R"({"type": "TestParams"})");
        const fs::path at = fs::path(content.root()) / c.entry;
        // Has to come before make, which creates entries inside this folder. It does no harm where
        // the folder already exists, as assets does here.
        fs::create_directories(at.parent_path());
        c.make(at);
        platform::ContentLibrary& library = content.Load();
        const auto& problems = content.check().problems();
        // The loop below indexes c.reported by problem, so the two sizes must agree first.
        ASSERT_EQ(problems.size(), c.reported.size()) << Listing(content.check());
        for (std::size_t i = 0; i < problems.size(); ++i) {
            EXPECT_EQ(problems[i].file, "content/" + c.reported[i]);
            EXPECT_NE(problems[i].message.find(c.fragment), std::string::npos) << problems[i].Text();
        }
        EXPECT_TRUE(library.FindAsset("Fine")) << "the rest still loads";
    }
}

TEST(HostileContent, AFolderThatCannotBeListedIsReported) {
    // Permission bits do not stop root from listing a folder, so the condition cannot be set up
    // for that user.
    if (::geteuid() == 0) GTEST_SKIP() << "root lists every folder";
    TestWorld world;
    TempContent content;
    content.Write("assets/a/Locked/X.json", R"({"type": "TestParams"})");
    content.Write("assets/b/Open.json", R"({"type": "TestParams"})");
    const fs::path locked = fs::path(content.root()) / "assets/a/Locked";
    ::chmod(locked.c_str(), 0);
    // The folder is closed only during this call. Its mode is restored right after, ahead of the
    // ASSERT that may return early, so that no unlistable folder is left behind.
    platform::ContentLibrary& library = content.Load();
    ::chmod(locked.c_str(), 0755);
    const auto& problems = content.check().problems();
    ASSERT_EQ(problems.size(), 1u) << Listing(content.check());
    EXPECT_EQ(problems[0].file, "content/assets/a/Locked");
    EXPECT_NE(problems[0].message.find("cannot be listed"), std::string::npos) << problems[0].Text();
    // Assets are looked up by their path under assets/ without the extension, so
    // assets/b/Open.json is b/Open.
    EXPECT_TRUE(library.FindAsset("b/Open")) << "the folders after it still load";
}
