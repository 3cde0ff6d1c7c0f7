/*
 * Checks how RecordJson turns registered C++ records into a line of JSON and back again. The
 * registrations near the top supply the names that the text and the error messages use, and the
 * tests then pass those records through ToJson and FromJson. Writing reports a failure by throwing
 * PlatformError, while reading returns false and fills an optional error string. The table of
 * refused texts starts from the filled record of Sample(), so a read that failed halfway would
 * show up as a changed field.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/base/PlatformError.h"
#include "platform/objects/Handle.h"
#include "platform/reflection/RecordJson.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/scenes/Template.h"

using platform::RecordJson;

namespace recordjsontest {

// The gap between 0 and 3 matters: the tests use 1 in a text and 2 in memory as numbers that name
// no enumerator, and both must be refused.
enum class Difficulty { Easy = 0, Hard = 3 };

struct Point {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const Point&) const = default;
};

// Covers the kinds of field the tests need, from integers of three widths to nested records and
// vectors. A new field must also be registered below, or it would be compared by operator== but
// never written.
struct Save {
    std::int32_t level = 0;
    std::int64_t coins = 0;
    std::uint8_t lives = 0;
    float speed = 0.0f;
    double ratio = 0.0;
    bool sound = false;
    std::string name;
    Difficulty difficulty = Difficulty::Easy;
    std::vector<std::int32_t> order;
    std::vector<std::string> tags;
    Point spawn;
    std::vector<Point> path;
    glm::vec3 tint{0.0f};
    bool operator==(const Save&) const = default;
};

// Holds a reference two levels down: it has no stored form.
struct Slot {
    int count = 0;
    platform::Handle<platform::Template> prefab;
};
// The reference is reached through a vector element, so the refusal can be decided from the types
// alone, even when slots is empty.
struct Inventory {
    std::vector<Slot> slots;
};

// Not registered at all.
struct Loose {
    int value = 0;
};

STRONDEL_REGISTER_ENUM(Difficulty, "TestRecordDifficulty")
    .Value("Easy", Difficulty::Easy)
    .Value("Hard", Difficulty::Hard);
STRONDEL_REGISTER(Point, "TestRecordPoint", platform::TypeKind::Record).Field("x", &Point::x).Field("y", &Point::y);
// The order of these Field calls is the order of the members in the written text, which the first
// test compares character by character.
STRONDEL_REGISTER(Save, "TestRecordSave", platform::TypeKind::Record)
    .Field("level", &Save::level)
    .Field("coins", &Save::coins)
    .Field("lives", &Save::lives)
    .Field("speed", &Save::speed)
    .Field("ratio", &Save::ratio)
    .Field("sound", &Save::sound)
    .Field("name", &Save::name)
    .Field("difficulty", &Save::difficulty)
    .Field("order", &Save::order)
    .Field("tags", &Save::tags)
    .Field("spawn", &Save::spawn)
    .Field("path", &Save::path)
    .Field("tint", &Save::tint);
STRONDEL_REGISTER(Slot, "TestRecordSlot", platform::TypeKind::Record)
    .Field("count", &Slot::count)
    .Field("prefab", &Slot::prefab);
STRONDEL_REGISTER(Inventory, "TestRecordInventory", platform::TypeKind::Record).Field("slots", &Inventory::slots);

}  // namespace recordjsontest

namespace {

using recordjsontest::Difficulty;
using recordjsontest::Point;
using recordjsontest::Save;

// Gives every field a value other than its default, so a field that a failed read reset or
// overwrote is noticed. The fractions 0.5 and 0.25 are exact in binary, which keeps the expected
// text short.
Save Sample() {
    Save s;
    s.level = 3;
    s.coins = -5;
    s.lives = 2;
    s.speed = 0.5f;
    s.ratio = 0.25;
    s.sound = true;
    s.name = "a\"b";
    s.difficulty = Difficulty::Hard;
    s.order = {1, 2};
    s.tags = {"x"};
    s.spawn = {1.0f, -2.0f};
    s.path = {{0.0f, 0.5f}};
    s.tint = {1.0f, 0.0f, 0.25f};
    return s;
}

}  // namespace

TEST(RecordJson, WritesCompactTextWithFieldsInRegistrationOrder) {
    // Whole floats lose their decimal point (-2.0f becomes -2), the enum is written by name, and a
    // glm::vec3 becomes an array of three numbers while Point becomes an object.
    EXPECT_EQ(RecordJson::ToJson(Sample()),
              R"({"level":3,"coins":-5,"lives":2,"speed":0.5,"ratio":0.25,"sound":true,"name":"a\"b",)"
              R"("difficulty":"Hard","order":[1,2],"tags":["x"],"spawn":{"x":1,"y":-2},"path":[{"x":0,"y":0.5}],)"
              R"("tint":[1,0,0.25]})");
    EXPECT_EQ(RecordJson::ToJson(Save{}),
              R"({"level":0,"coins":0,"lives":0,"speed":0,"ratio":0,"sound":false,"name":"","difficulty":"Easy",)"
              R"("order":[],"tags":[],"spawn":{"x":0,"y":0},"path":[],"tint":[0,0,0]})");
}

TEST(RecordJson, ReadsBackWhatItWrites) {
    Save s;
    s.level = std::numeric_limits<std::int32_t>::min();
    s.coins = std::numeric_limits<std::int64_t>::min();
    s.lives = 255;
    // Neither 0.1f nor 1.0 / 3.0 is exact in binary, so the text must carry enough digits to lead
    // back to the very same value.
    s.speed = 0.1f;
    s.ratio = 1.0 / 3.0;
    s.sound = true;
    // Mixes characters that JSON must escape with a two-byte UTF-8 sequence. The raw line break
    // has to come out as an escape, or the search for '\n' below would find it.
    s.name = "line\nbreak, tab\t, quote \" slash \\ and \xc3\xa9";
    s.difficulty = Difficulty::Hard;
    s.order = {std::numeric_limits<std::int32_t>::max(), -1, 0};
    s.tags = {"", "two words", "{\"not\":\"json\"}"};
    s.spawn = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::denorm_min()};
    s.path = {{1e-7f, -3.25f}, {123456.789f, 0.3f}};
    s.tint = {0.2f, 0.4f, 0.6f};

    const std::string text = RecordJson::ToJson(s);
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    Save back;
    std::string error;
    ASSERT_TRUE(RecordJson::FromJson(text, back, &error)) << error;
    EXPECT_EQ(back, s);
    EXPECT_EQ(RecordJson::ToJson(back), text);
}

TEST(RecordJson, TheShortestTextOfTheLargestFloatReadsBackAsIt) {
    // 3.4028235e38 is a little above FLT_MAX as a double, yet names that float.
    for (const float f : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}) {
        // The largest float is about 3.40282347e38, and a decimal up to roughly 3.40282357e38
        // still rounds to it. So 3.4028235e38 must be accepted, while the 3.4028236e38 in the
        // table of refused texts is past that point and counts as out of range.
        Save s;
        s.speed = f;
        const std::string text = RecordJson::ToJson(s);
        EXPECT_NE(text.find("\"speed\":" + std::string(f < 0 ? "-" : "") + "3.4028235e+38"), std::string::npos) << text;
        Save back;
        std::string error;
        ASSERT_TRUE(RecordJson::FromJson(text, back, &error)) << error;
        EXPECT_EQ(back.speed, f);
    }
}

TEST(RecordJson, MembersTheTextLeavesOutKeepTheRecordsValues) {
    Save s = Sample();
    // Reading merges into the record passed in. An absent member is left alone, but "order":[] is
    // present and therefore empties the vector.
    ASSERT_TRUE(RecordJson::FromJson(R"({"level":9, "order":[]})", s));
    Save expected = Sample();
    expected.level = 9;
    expected.order.clear();
    EXPECT_EQ(s, expected);
}

TEST(RecordJson, RefusesBadTextWithOneLineAndLeavesTheRecordAsItWas) {
    struct Case {
        std::string text;
        const char* says;
    };
    // The 2000 brackets are balanced, so this is well-formed JSON and has to be refused for its
    // depth, not for its syntax.
    const std::string deep = R"({"order":)" + std::string(2000, '[') + std::string(2000, ']') + "}";
    // The integer cases sit where a careless narrowing would go unnoticed: 4294967297 is 2^32 + 1
    // and would wrap to 1, and 256 would wrap to 0 in lives. Numbers written as 2.0 or 1e2 are
    // refused for an integer field even though their value is whole.
    const std::vector<Case> cases = {
        {"", "malformed JSON"},
        {R"({"level":3)", "malformed JSON"},
        {R"({"level":3,})", "malformed JSON"},
        {R"({"level":03})", "malformed JSON"},
        {R"({"level":3} x)", "malformed JSON"},
        {R"({"level":3}{})", "malformed JSON"},
        {"{\"name\":\"\xff\"}", "malformed JSON"},
        {R"({"level":1,"level":2})", "duplicate key 'level'"},
        {R"({"levle":3})", "unknown field 'levle' of TestRecordSave"},
        {R"({"spawn":{"x":1,"z":2}})", "$.spawn.z: unknown field 'z'"},
        {R"([1,2])", "expected an object"},
        {R"({"name":5})", "$.name: expected a string, got a number"},
        {R"({"sound":"yes"})", "expected a boolean, got a string"},
        {R"({"order":{}})", "expected an array, got an object"},
        {R"({"order":[1,"2"]})", "$.order[1]: expected an integer, got a string"},
        {R"({"path":[{"x":0},{"x":[[[1]]]}]})", "$.path[1].x: expected a number, got an array"},
        {R"({"tint":[1,2]})", "expected an array of 3 numbers"},
        {R"({"level":null})", "expected an integer, got null"},
        {R"({"level":4294967297})", "value 4294967297 is out of range"},
        {R"({"level":2147483648})", "out of range"},
        {R"({"lives":256})", "out of range"},
        {R"({"lives":-1})", "out of range"},
        {R"({"coins":9223372036854775808})", "expected an integer"},
        {R"({"level":1.5})", "expected an integer, got 1.5"},
        {R"({"level":1e2})", "expected an integer"},
        {R"({"level":2.0})", "expected an integer"},
        {R"({"speed":1e39})", "$.speed: value 1e+39 is out of range for float"},
        {R"({"speed":-3.4028236e38})", "is out of range for float"},
        {R"({"ratio":1e309})", "out of range"},
        {R"({"difficulty":"Medium"})", "unknown TestRecordDifficulty value 'Medium'"},
        {R"({"difficulty":1})", "is not a value of TestRecordDifficulty"},
        {deep, "nests deeper than 1000 levels"},
        // The level is read before the bad name: none of it may reach the record.
        {R"({"level":9,"name":5})", "$.name: expected a string"},
    };
    for (const Case& c : cases) {
        // The deep case is over 4000 characters long, so the trace shows just its start.
        SCOPED_TRACE(c.text.substr(0, 80));
        Save s = Sample();
        std::string error;
        EXPECT_FALSE(RecordJson::FromJson(c.text, s, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(error.rfind("TestRecordSave", 0), 0u) << "names the record: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_LT(error.size(), 400u) << error;
        EXPECT_EQ(s, Sample());
        // The error pointer is optional; without it the read must fail in the same way and still
        // leave the record alone.
        EXPECT_FALSE(RecordJson::FromJson(c.text, s)) << "no error text asked for";
        EXPECT_EQ(s, Sample());
    }
}

TEST(RecordJson, ARecordHoldingAReferenceHasNoStoredForm) {
    recordjsontest::Inventory inventory;
    // One slot with a count of 4 gives the refused reads below something they could damage.
    inventory.slots.resize(1);
    inventory.slots[0].count = 4;
    try {
        (void)RecordJson::ToJson(inventory);
        FAIL() << "written";
    } catch (const platform::PlatformError& e) {
        EXPECT_STREQ(e.what(),
                     "TestRecordInventory: $.slots.prefab: a platform.Handle<platform.Template> field has no stored "
                     "form");
    }
    // Refused however it is read, even when the text holds no reference.
    for (const char* text : {R"({"slots":[]})", R"({"slots":[{"count":1,"prefab":null}]})"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(RecordJson::FromJson(text, inventory, &error));
        EXPECT_NE(error.find("$.slots.prefab: a platform.Handle<platform.Template> field has no stored form"),
                  std::string::npos)
            << error;
        // An ASSERT, because the next line indexes slots[0] and would read out of bounds if the
        // vector had been emptied.
        ASSERT_EQ(inventory.slots.size(), 1u);
        EXPECT_EQ(inventory.slots[0].count, 4);
    }
}

TEST(RecordJson, ATypeThatIsNotARegisteredRecordIsRefused) {
    recordjsontest::Loose loose;
    // The same unregistered type is reported in two ways: an exception when writing, a false
    // result with a message when reading.
    EXPECT_THROW((void)RecordJson::ToJson(loose), platform::PlatformError);
    std::string error;
    EXPECT_FALSE(RecordJson::FromJson(R"({"value":1})", loose, &error));
    EXPECT_NE(error.find("is not registered as a record"), std::string::npos) << error;
    EXPECT_EQ(loose.value, 0);
}

TEST(RecordJson, AValueWithoutAJsonFormIsNotWritten) {
    struct Case {
        Save save;
        const char* says;
    };
    // Each copy starts out valid and is then spoiled in one place, so the path in the message must
    // point at exactly that place.
    std::vector<Case> cases(4, Case{Sample(), ""});
    cases[0].save.speed = std::numeric_limits<float>::quiet_NaN();
    cases[0].says = "TestRecordSave: $.speed: a float that is not finite has no JSON form";
    cases[1].save.path[0].y = std::numeric_limits<float>::infinity();
    cases[1].says = "TestRecordSave: $.path[0].y: a float that is not finite has no JSON form";
    // The good string comes first so that the path has to say $.tags[1]. The space after \xff also
    // ends the hex escape, which would otherwise swallow a following hex digit.
    cases[2].save.tags = {"ok", "bad \xff byte"};
    cases[2].says = "TestRecordSave: $.tags[1]: the string is not valid UTF-8";
    cases[3].save.difficulty = static_cast<Difficulty>(2);
    cases[3].says = "TestRecordSave: $.difficulty: 2 is not a value of TestRecordDifficulty";
    for (const Case& c : cases) {
        try {
            (void)RecordJson::ToJson(c.save);
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << "written: " << c.says;
        } catch (const platform::PlatformError& e) {
            EXPECT_STREQ(e.what(), c.says);
        }
    }
}
