/*
 * Checks how JSON scenario scripts are parsed, ordered and played. Parsing tests compare the error
 * text for broken scripts, the limit on steps and the order by time. Playing tests pass the game
 * time to RunDue, which carries out the steps that have come due: they act on pointer and keys,
 * the event bus and the stored preferences, while button presses and dumps go through callbacks in
 * a Host. A step that fails while playing is logged, whereas a fault found in parsing throws and
 * refuses the whole script.
 */
#include "app/ScenarioScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/IntArgs.h"
#include "framework/events/Listener.h"
#include "platform/input/Input.h"
#include "platform/loop/Time.h"
#include "support/TestWorld.h"

namespace {

using app::ScenarioScript;
using Orbek::Managers::Events::EventArgs;

// Catches only the script's own error type, so any other exception escapes and fails the test. A
// text that parses yields no message, which then fails the comparison with the expected one.
std::string ErrorOf(const std::string& text) {
    try {
        ScenarioScript::Parse(text, "s.json");
    } catch (const ScenarioScript::Error& e) {
        return e.what();
    }
    return "";
}

// Steps are numbered from 1 in the messages: the bare 3 in second place is reported as step 2.
// Faults of the whole text, such as a wrong outer type or too deep nesting, name no step.
TEST(ScenarioScript, BadScriptsNameTheStepAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message is the start of the expected error and not always all of it, so limits and
    // lists that follow may change freely. The value 4294967297 is 2^32 + 1, which would silently
    // become 1 if it were cut to 32 bits instead of refused.
    const Case cases[] = {
        {"", "script s.json: not valid JSON"},
        {"{\"do\": \"dump\"}", "script s.json: must be a JSON list of steps"},
        {"[{\"do\": \"dump\"}, 3]", "script s.json: step 2: a step must be an object"},
        {"[{\"at\": 1}]", "script s.json: step 1: needs \"do\""},
        {"[{\"do\": \"jump\"}]", "script s.json: step 1: unknown action \"jump\""},
        {"[{\"do\": \"dump\", \"when\": 2}]", "script s.json: step 1: unknown member \"when\""},
        {"[{\"at\": -1, \"do\": \"dump\"}]", "script s.json: step 1: \"at\" must be a number from 0 to"},
        {"[{\"at\": \"soon\", \"do\": \"dump\"}]", "script s.json: step 1: \"at\" must be a number"},
        {"[{\"do\": \"keyPress\", \"key\": \"Banana\"}]", "script s.json: step 1: unknown key \"Banana\""},
        {"[{\"do\": \"pointerPress\", \"x\": 3}]", "script s.json: step 1: needs \"y\""},
        {"[{\"do\": \"pointerDrag\", \"x\": 1e300, \"y\": 0}]", "script s.json: step 1: \"x\" must be a number from"},
        {"[{\"do\": \"raise\", \"event\": \"NoSuchEvent\"}]", "script s.json: step 1: unknown event \"NoSuchEvent\""},
        {"[{\"do\": \"raise\", \"event\": \"LevelStart\", \"record\": {\"type\": \"Nope\"}}]",
         "script s.json: step 1: record: unknown record type \"Nope\""},
        {"[{\"do\": \"raise\", \"event\": \"LevelStart\", \"record\": {\"type\": \"IntArgs\", \"value\": 4294967297}}]",
         "script s.json: step 1: record: \"value\" must fit in 32 bits"},
        {"[{\"do\": \"setPref\", \"key\": \"Level\"}]",
         "script s.json: step 1: \"setPref\" needs exactly one of \"int\", \"float\" or \"string\""},
        {"[{\"do\": \"setPref\", \"key\": \"Level\", \"int\": 1, \"string\": \"x\"}]",
         "script s.json: step 1: \"setPref\" needs exactly one"},
        {"[{\"do\": \"button\"}]", "script s.json: step 1: needs \"name\""},
        {"[{\"at\": 1, \"do\": \"dump\", \"at\": 2}]", "script s.json: step 1: member \"at\" is given twice"},
        {"[{\"do\": \"dump\"}, {\"do\": \"raise\", \"event\": \"LevelStart\", \"record\": "
         "{\"type\": \"IntArgs\", \"value\": 1, \"value\": 2}}]",
         "script s.json: step 2: member \"value\" is given twice"},
        {"[{\"do\": \"raise\", \"event\": \"OnXPPickUp\", \"record\": {\"type\": \"BoolArgs\", \"value\": true}}]",
         "script s.json: step 1: event \"OnXPPickUp\" takes a XPGainArgs record, not BoolArgs"},
        {"[{\"do\": \"raise\", \"event\": \"CurrencyEarned\", \"record\": {\"type\": \"EventArgs\"}}]",
         "script s.json: step 1: event \"CurrencyEarned\" takes a CurrencyArgs record, not EventArgs"},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
         "script s.json: nested deeper than"},
    };
    for (const Case& c : cases) {
        const std::string message = ErrorOf(c.text);
        // rfind from position 0 can match only at the very start, so this is a "starts with"
        // check.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.text << "\n  gave: " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << c.text;
    }
}

// The longest script loads (its parse is linear in its length); one step more is refused.
TEST(ScenarioScript, AScriptOfTheMostStepsLoadsAndOneMoreIsRefused) {
    // Left without its closing bracket, so the same text can be closed at exactly the limit or
    // given one more step first.
    std::string text = "[";
    for (std::size_t i = 0; i < app::ScenarioScript::kMaxSteps; ++i)
        text += i ? ",{\"do\":\"dump\"}" : "{\"do\":\"dump\"}";
    const app::ScenarioScript longest = app::ScenarioScript::Parse(text + "]", "long.json");
    EXPECT_EQ(longest.steps().size(), app::ScenarioScript::kMaxSteps);
    const std::string message = ErrorOf(text + ",{\"do\":\"dump\"}]");
    // The limit is written out here, so a change to kMaxSteps needs this text changed too.
    EXPECT_EQ(message, "script s.json: more than 100000 steps");
}

TEST(ScenarioScript, StepsAreOrderedByTimeAndKeepTheirWrittenOrderAtTheSameTime) {
    const ScenarioScript script = ScenarioScript::Parse(
        R"([{"at": 2, "do": "dump"}, {"at": 1, "do": "keyHold", "key": "U"}, {"at": 1, "do": "keyRelease", "key": "U"},
            {"do": "setPref", "key": "Level", "int": 3}])",
        "s.json");
    std::vector<std::size_t> order;
    for (const auto& step : script.steps()) order.push_back(step.index);
    // The indexes are the steps' written places, counted from 1. Step 4 has no "at" and counts as
    // time 0, so it leads; steps 2 and 3 share time 1 and keep their order; step 1, at time 2,
    // comes last.
    EXPECT_EQ(order, (std::vector<std::size_t>{4, 2, 3, 1}));
}

TEST(ScenarioScript, MissingFileIsOneLine) {
    try {
        ScenarioScript::Load("/nonexistent/dir/script.json");
        // Reached only when Load returns normally, which would mean the missing file was accepted.
        FAIL() << "no error";
    } catch (const ScenarioScript::Error& e) {
        EXPECT_STREQ(e.what(), "script /nonexistent/dir/script.json: cannot be read");
    }
}

// Counts each event heard but keeps a value only when the record is an IntArgs. A null or other
// record makes the cast give null, so it raises `calls` and leaves `values` alone.
struct Recorder {
    std::vector<int> values;
    int calls = 0;
    void Hear(EventArgs* args) {
        ++calls;
        if (auto* i = dynamic_cast<Orbek::Managers::Events::IntArgs*>(args)) values.push_back(i->value);
    }
};

TEST(ScenarioScript, RunsDueStepsAgainstInputBusPrefsAndHost) {
    testsupport::TestWorld world;
    auto& main = world.MakeWith<Orbek::Managers::MainManager>("Main");
    // The bus has to exist and be initialized before the recorder registers, and both come before
    // the first frame, so that the raised event finds its listener.
    main.eventManager = std::make_unique<Orbek::Managers::Events::EventManager>();
    main.eventManager->Initialize();
    Recorder recorder;
    main.eventManager->Register(EventTypes::ChangeCam,
                                Orbek::Managers::Events::Listener::Of<&Recorder::Hear>(&recorder));

    ScenarioScript script = ScenarioScript::Parse(
        R"([{"at": 0.5, "do": "pointerPress", "x": 100, "y": 200},
            {"at": 0.5, "do": "keyHold", "key": "U"},
            {"at": 1.0, "do": "raise", "event": "ChangeCam", "record": {"type": "IntArgs", "value": 2}},
            {"at": 1.0, "do": "setPref", "key": "Level", "int": 7},
            {"at": 1.0, "do": "button", "name": "Next"},
            {"at": 1.5, "do": "dump"}])",
        "s.json");
    std::vector<std::string> pressed;
    int dumps = 0;
    ScenarioScript::Host host;
    // Returning true tells the script that the button was found; false is logged as a failed step,
    // as the last test shows.
    host.pressButton = [&](const std::string& name) {
        pressed.push_back(name);
        return true;
    };
    host.dump = [&] { ++dumps; };

    // RunDue goes before Step, so input fed by a step is seen by the frame that follows at once.
    // It is called on every frame, and the counts at the end show that no step runs twice.
    auto frame = [&] {
        script.RunDue(platform::Time::GameTimePrecise(), host);
        world.Step();
    };
    while (platform::Time::GameTimePrecise() < 0.49) frame();
    // The last RunDue in the loop above was given a time below 0.49, so the steps at 0.5 have not
    // run yet.
    EXPECT_FALSE(platform::Input::PointerHeld());
    frame();  // the steps at 0.5 run before this frame; their input shows in it
    EXPECT_TRUE(platform::Input::PointerPressed());
    EXPECT_EQ(platform::Input::PointerPosition(), glm::vec2(100, 200));
    EXPECT_TRUE(platform::Input::KeyHeld(platform::KeyCode::U));
    // The event is due at 1.0, so the bus must still be quiet here.
    EXPECT_EQ(recorder.calls, 0);

    while (platform::Time::GameTimePrecise() < 1.6) frame();
    // A single 2 holds both that the record's value arrived and that the event was raised once.
    EXPECT_EQ(recorder.values, std::vector<int>{2});
    EXPECT_EQ(world.prefs().GetInt("Level"), 7);
    EXPECT_EQ(pressed, std::vector<std::string>{"Next"});
    EXPECT_EQ(dumps, 1);
    // The loop went on past 1.5, the time of the last step, so nothing is left to run.
    EXPECT_TRUE(script.Finished());
}

TEST(ScenarioScript, AFailingStepIsLoggedAndTheScriptGoesOn) {
    testsupport::TestWorld world;  // no main manager: nothing to raise on
    ScenarioScript script = ScenarioScript::Parse(
        R"([{"do": "raise", "event": "LevelSuccess"}, {"do": "button", "name": "Gone"}, {"do": "dump"}])", "s.json");
    int dumps = 0;
    ScenarioScript::Host host;
    host.pressButton = [](const std::string&) { return false; };
    host.dump = [&] { ++dumps; };
    // None of the steps has an "at", so all three are due at time 0 and one call runs them without
    // a frame. The dump coming last shows that neither failure before it stopped the script.
    script.RunDue(0.0, host);
    EXPECT_TRUE(world.logs().Contains("script s.json: step 1: no event bus to raise on"));
    EXPECT_TRUE(world.logs().Contains("script s.json: step 2: no button \"Gone\" to press"));
    EXPECT_EQ(dumps, 1);
}

}  // namespace
