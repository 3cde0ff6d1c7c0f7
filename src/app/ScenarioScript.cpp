/*
 * Turns a JSON list of timed steps into a ScenarioScript and plays those steps against the running
 * game. Load reads the file and passes its text to Parse, which checks the shape in a first pass,
 * builds the JSON tree, converts each element through ReadStep and sorts the result by time.
 * Mistakes found while loading throw Error, so a caller gets a whole script or none. RunDue then
 * takes the current game time, advances the next_ cursor past each step that is due and hands it
 * to RunStep. Trouble at that stage is logged and the script carries on.
 */
#include "app/ScenarioScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "framework/boot/MainManager.h"
#include "framework/events/BoolArgs.h"
#include "framework/events/CurrencyArgs.h"
#include "framework/events/EventManager.h"
#include "framework/events/IntArgs.h"
#include "framework/events/LevelLoadedArgs.h"
#include "framework/events/Vector3Args.h"
#include "platform/base/Log.h"
#include "platform/input/InputFeed.h"
#include "platform/loop/Engine.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/store/Prefs.h"
#include "services/SettingsManager.h"

namespace app {
namespace {

using Json = nlohmann::json;
using Orbek::Managers::Events::EventArgs;

// 16 * 1,048,576 = 16,777,216 bytes. The message in Load spells out "16 MiB" by hand, so the two
// must change together.
constexpr std::size_t kMaxScriptBytes = 16u << 20;
// Counts lists and objects alike: the top list is level 1, a step level 2 and its record level 3,
// so valid scripts stay far below the limit.
constexpr int kMaxJsonDepth = 32;

struct ActionName {
    const char* name;
    ScenarioScript::Action action;
};

// A new action needs an entry here, a case in ReadStep for its members and a case in RunStep for
// its effect. Names are matched exactly, including case.
constexpr ActionName kActions[] = {
    {"keyHold", ScenarioScript::Action::KeyHold},         {"keyPress", ScenarioScript::Action::KeyPress},
    {"keyRelease", ScenarioScript::Action::KeyRelease},   {"pointerPress", ScenarioScript::Action::PointerPress},
    {"pointerDrag", ScenarioScript::Action::PointerDrag}, {"pointerRelease", ScenarioScript::Action::PointerRelease},
    {"button", ScenarioScript::Action::Button},           {"raise", ScenarioScript::Action::Raise},
    {"setPref", ScenarioScript::Action::SetPref},         {"dump", ScenarioScript::Action::Dump},
    {"setting", ScenarioScript::Action::Setting},
};

std::string ActionList() {
    std::string list;
    for (const ActionName& a : kActions) list += (list.empty() ? "" : ", ") + std::string(a.name);
    return list;
}

// Reads the members of one JSON object, refusing members it was not asked about.
class StepReader {
public:
    // Keeps a reference to the object, so the parsed tree must outlive the reader; `where` is the
    // prefix of every message it throws.
    StepReader(const Json& object, std::string where) : object_(object), where_(std::move(where)) {}

    // Being noreturn, it lets callers use a value straight after the check that would have failed,
    // with no else branch.
    [[noreturn]] void Fail(const std::string& what) const { throw ScenarioScript::Error(where_ + ": " + what); }

    // Does not mark the member as used: one that is tested here but never fetched through Get is
    // still refused by RefuseOthers.
    bool Has(const char* key) const { return object_.contains(key); }

    // Every typed reader below goes through here, which is how used_ learns the members a step may
    // have. The reference points into the parsed tree.
    const Json& Get(const char* key) {
        used_.insert(key);
        const auto it = object_.find(key);
        if (it == object_.end()) Fail(std::string("needs \"") + key + "\"");
        return *it;
    }

    // Both bounds are inclusive, and whole numbers are accepted as well as fractions.
    double Number(const char* key, double lo, double hi) {
        const Json& v = Get(key);
        if (!v.is_number()) Fail(std::string("\"") + key + "\" must be a number");
        const double d = v.get<double>();
        // The finite test stands apart because NaN compares false with both bounds and would
        // otherwise pass.
        if (!std::isfinite(d) || d < lo || d > hi) {
            Fail(std::string("\"") + key + "\" must be a number from " + Format(lo) + " to " + Format(hi));
        }
        return d;
    }

    std::int32_t Int(const char* key) {
        const Json& v = Get(key);
        // The JSON library types 5.0 as a floating number, so it is refused here although its
        // value is whole.
        if (!v.is_number_integer()) Fail(std::string("\"") + key + "\" must be an integer");
        // Unsigned values are compared as unsigned first: 18446744073709551615 read as a signed
        // 64-bit number would become -1 and pass the range test.
        if (v.is_number_unsigned() ? v.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()
                                   : (v.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                                      v.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())) {
            Fail(std::string("\"") + key + "\" must fit in 32 bits");
        }
        return static_cast<std::int32_t>(v.get<std::int64_t>());
    }

    bool Bool(const char* key) {
        const Json& v = Get(key);
        if (!v.is_boolean()) Fail(std::string("\"") + key + "\" must be true or false");
        return v.get<bool>();
    }

    std::string String(const char* key) {
        const Json& v = Get(key);
        // The type test must come first, since get_ref throws the library's own exception on
        // anything but a string.
        if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
            Fail(std::string("\"") + key + "\" must be a non-empty string");
        }
        return v.get<std::string>();
    }

    // Call it last, after every member the step may have was fetched; one read later would be
    // reported as unknown. It catches misspelt optional members, which would otherwise silently
    // take their defaults.
    void RefuseOthers() const {
        for (const auto& [key, value] : object_.items()) {
            if (!used_.count(key)) Fail("unknown member \"" + key + "\"");
        }
    }

private:
    // Stream formatting keeps the limits short in messages: 1.0e6 appears as 1e+06, where
    // std::to_string would give 1000000.000000.
    static std::string Format(double v) {
        std::ostringstream text;
        text << v;
        return text.str();
    }

    const Json& object_;
    std::string where_;
    std::set<std::string> used_;
};

// A float holds whole numbers exactly up to 16,777,216, so whole coordinates within this limit
// survive the narrowing from double.
constexpr double kMaxCoordinate = 1.0e6;
constexpr double kMaxTime = 1.0e7;

// Braces fix the order of evaluation, so when both members are missing the error names "x".
glm::vec2 Point(StepReader& reader) {
    return {static_cast<float>(reader.Number("x", -kMaxCoordinate, kMaxCoordinate)),
            static_cast<float>(reader.Number("y", -kMaxCoordinate, kMaxCoordinate))};
}

// The records a script can raise with an event, by their type name.
std::function<std::unique_ptr<EventArgs>()> ReadRecord(const Json& json, const std::string& where) {
    // Everything is checked now, but the result is a factory: each call makes a new record from
    // values captured by copy, so it still works after the JSON tree is gone.
    if (!json.is_object()) throw ScenarioScript::Error(where + ": \"record\" must be an object");
    // The record gets a reader of its own, so its members are tracked apart from the step's and
    // its errors carry "record" after the step number.
    StepReader r(json, where + ": record");
    const std::string type = r.String("type");
    std::function<std::unique_ptr<EventArgs>()> make;
    if (type == "IntArgs") {
        const std::int32_t value = r.Int("value");
        make = [value] { return std::make_unique<Orbek::Managers::Events::IntArgs>(value); };
    } else if (type == "BoolArgs") {
        const bool value = r.Bool("value");
        make = [value] { return std::make_unique<Orbek::Managers::Events::BoolArgs>(value); };
    } else if (type == "Vector3Args") {
        const auto x = static_cast<float>(r.Number("x", -kMaxCoordinate, kMaxCoordinate));
        const auto y = static_cast<float>(r.Number("y", -kMaxCoordinate, kMaxCoordinate));
        const auto z = r.Has("z") ? static_cast<float>(r.Number("z", -kMaxCoordinate, kMaxCoordinate)) : 0.0f;
        make = [x, y, z] { return std::make_unique<Orbek::Managers::Events::Vector3Args>(x, y, z); };
    } else if (type == "CurrencyArgs") {
        const std::int32_t id = r.Int("currencyId");
        const std::int32_t amount = r.Int("changeAmount");
        // The Has test makes the member optional with false as default, while a present value of
        // the wrong type still throws.
        const bool incremental = r.Has("addIncrementally") && r.Bool("addIncrementally");
        make = [id, amount, incremental] {
            return std::make_unique<Orbek::Managers::Events::CurrencyArgs>(id, amount, incremental);
        };
    } else if (type == "LevelLoadedArgs") {
        const std::int32_t tutorial = r.Int("tutorialLevelCount");
        const std::int32_t total = r.Int("totalLevelCount");
        const bool shuffle = r.Has("shuffle") && r.Bool("shuffle");
        // The one flag here that defaults to true: absent gives true, and only an explicit false
        // turns it off.
        const bool sceneMode = !r.Has("sceneMode") || r.Bool("sceneMode");
        const bool managerLight = r.Has("useManagerSceneLightSettings") && r.Bool("useManagerSceneLightSettings");
        make = [=] {
            return std::make_unique<Orbek::Managers::Events::LevelLoadedArgs>(tutorial, total, shuffle, sceneMode,
                                                                              managerLight);
        };
    } else if (type == "EventArgs") {
        // A plain record is not the same as none: a step without "record" raises its event with a
        // null pointer.
        make = [] { return std::make_unique<EventArgs>(); };
    } else {
        // Fail does not return, so `make` holds a factory whenever the code below is reached.
        r.Fail("unknown record type \"" + type +
               "\" (EventArgs, IntArgs, BoolArgs, Vector3Args, CurrencyArgs or LevelLoadedArgs)");
    }
    r.RefuseOthers();
    return make;
}

// The record type each event's raisers and listeners use, where it is known; a script raising one
// of these with another type would be heard by nobody.
const char* RecordTypeOf(EventTypes event) {
    // Four of these names, XPGainArgs, EnemyArg, ProgressUpdateArgs and GameStateArg, are types
    // ReadRecord cannot build. A script can therefore raise those events only without a record:
    // naming the right type fails in ReadRecord, and any other fails the comparison in ReadStep.
    switch (event) {
        case EventTypes::LevelStart:
        case EventTypes::ChangeCam:
        case EventTypes::OnPassiveSkillAdded:
            return "IntArgs";
        case EventTypes::VibrationChange:
        case EventTypes::LoadSceneStart:
        case EventTypes::TurretModeActivated:
        case EventTypes::TurretModeDeactivated:
            return "BoolArgs";
        case EventTypes::CurrencyEarned:
        case EventTypes::CurrencySpent:
            return "CurrencyArgs";
        case EventTypes::OnStationary:
        case EventTypes::OnHoldStart:
        case EventTypes::OnHoldFinish:
            return "Vector3Args";
        case EventTypes::LevelLoaded:
            return "LevelLoadedArgs";
        case EventTypes::OnXPPickUp:
            return "XPGainArgs";
        case EventTypes::OnEnemyDeath:
            return "EnemyArg";
        case EventTypes::OnChapterBarUpdate:
        case EventTypes::OnXPBarUpdate:
            return "ProgressUpdateArgs";
        case EventTypes::OnGameStateChanged:
            return "GameStateArg";
        default:
            // Null means no expectation, so ReadStep accepts whichever type ReadRecord could
            // build.
            return nullptr;
    }
}

ScenarioScript::Step ReadStep(const Json& json, std::size_t index, const std::string& file) {
    // The index counts from 1 in file order and is kept in the step, so messages logged after
    // sorting still point to the place in the file.
    const std::string where = "script " + file + ": step " + std::to_string(index);
    if (!json.is_object()) throw ScenarioScript::Error(where + ": a step must be an object");
    StepReader r(json, where);
    ScenarioScript::Step step;
    step.index = index;
    // Without "at" the step is due from time 0.
    step.at = r.Has("at") ? r.Number("at", 0.0, kMaxTime) : 0.0;
    const std::string action = r.String("do");
    const auto found =
        std::find_if(std::begin(kActions), std::end(kActions), [&](const ActionName& a) { return action == a.name; });
    if (found == std::end(kActions)) r.Fail("unknown action \"" + action + "\" (" + ActionList() + ")");
    step.action = found->action;
    using A = ScenarioScript::Action;
    switch (step.action) {
        case A::KeyHold:
        case A::KeyPress:
        case A::KeyRelease: {
            const std::string name = r.String("key");
            const auto key = platform::ParseKeyCode(name);
            if (!key) r.Fail("unknown key \"" + name + "\" (A to Z, 0 to 9, Space, Return, Escape, F1 to F12, ...)");
            step.key = *key;
            break;
        }
        case A::PointerPress:
        case A::PointerDrag:
        case A::PointerRelease:
            step.point = Point(r);
            break;
        case A::Button:
            step.name = r.String("name");
            break;
        case A::Raise: {
            const std::string name = r.String("event");
            // Event names come from the reflection registry, so the enum must be registered before
            // a script is parsed; otherwise every name ends in the "unknown event" error.
            const platform::EnumInfo* types = platform::TypeRegistry::FindEnum(std::type_index(typeid(EventTypes)));
            std::int64_t value = 0;
            if (!types || !types->FindValue(name, value)) r.Fail("unknown event \"" + name + "\"");
            step.event = static_cast<EventTypes>(value);
            if (r.Has("record")) {
                const Json& record = r.Get("record");
                // Must run before the type is read again below: it has proved that "type" is there
                // and is a string, so that lookup cannot throw.
                step.record = ReadRecord(record, where);
                const char* expected = RecordTypeOf(step.event);
                const std::string given = record.at("type").get<std::string>();
                // For example, LevelStart with a BoolArgs record is refused here. The check sits
                // inside the "record" branch, so raising LevelStart with no record passes.
                if (expected && given != expected) {
                    r.Fail("event \"" + name + "\" takes a " + expected + " record, not " + given);
                }
            }
            break;
        }
        case A::SetPref: {
            step.name = r.String("key");
            // Counts the value members present: {"int": 1, "float": 2} gives 2 and is refused, and
            // so is a step with none.
            const int kinds = int(r.Has("int")) + int(r.Has("float")) + int(r.Has("string"));
            if (kinds != 1) r.Fail("\"setPref\" needs exactly one of \"int\", \"float\" or \"string\"");
            using K = ScenarioScript::Step::PrefKind;
            if (r.Has("int")) {
                step.prefKind = K::Int;
                step.prefInt = r.Int("int");
            } else if (r.Has("float")) {
                step.prefKind = K::Float;
                // The bounds lie just under the largest float, about 3.4028e38, so the narrowing
                // cannot overflow.
                step.prefFloat = static_cast<float>(r.Number("float", -3.4e38, 3.4e38));
            } else {
                step.prefKind = K::String;
                // Read through Get rather than String because an empty string is a valid
                // preference value.
                const Json& v = r.Get("string");
                if (!v.is_string()) r.Fail("\"string\" must be a string");
                step.prefString = v.get<std::string>();
            }
            break;
        }
        case A::Setting: {
            // By the setting's name after the "Settings." prefix; on and off are 1 and 0.
            step.name = r.String("name");
            static const char* const kNames[] = {
                "MasterVolume", "EffectsVolume",    "Muted",       "MuteOnFocusLoss", "DamageNumbers",
                "LifeBars",     "FixedRenderScale", "ScreenShake", "ShowFrameRate",   "Vibration"};
            if (std::find(std::begin(kNames), std::end(kNames), step.name) == std::end(kNames)) {
                r.Fail("unknown setting \"" + step.name + "\"");
            }
            // The value travels in prefFloat, shared with setPref, and RunStep passes it on from
            // there. One range serves volumes and switches alike.
            step.prefFloat = static_cast<float>(r.Number("value", 0.0, 1.0));
            break;
        }
        case A::Dump:
            break;
    }
    // Runs for every action, so a member belonging to another one is refused: {"do": "dump",
    // "key": "A"} fails on "key".
    r.RefuseOthers();
    return step;
}

}  // namespace

ScenarioScript ScenarioScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("script " + path + ": cannot be read");
    std::string text;
    char buffer[65536];
    // The last read usually comes up short and fails, yet gcount still reports its bytes. A file
    // of 100,000 bytes gives 65,536, then 34,464, then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Tested after each chunk, so an oversized file is dropped at most one buffer past the
        // limit instead of being read whole.
        if (text.size() > kMaxScriptBytes) throw Error("script " + path + ": larger than 16 MiB");
    }
    // Reaching the end sets only the eof and fail bits; bad means a read error, where the text may
    // be cut short.
    if (in.bad()) throw Error("script " + path + ": cannot be read");
    return Parse(text, path);
}

namespace {

// A first pass over the text that builds nothing: refuses nesting deeper than kMaxJsonDepth (before
// it can exhaust the stack), a member given twice in one step (the parser would keep the last one
// silently) and more than kMaxSteps steps. Linear, unlike a parse with a callback, which scans the
// list built so far after every step.
class ScriptShape final : public nlohmann::json_sax<Json> {
public:
    std::string problem;  // empty while the shape is fine
    // Raised as a step begins, so it is also the 1-based number of the step being read.
    std::size_t steps = 0;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    // Returning false from any of these handlers stops the parse at once.
    bool start_object(std::size_t) override {
        if (!Open()) return false;
        keys_.emplace_back();
        return true;
    }
    bool key(string_t& key) override {
        // Each open object has its own set, so a step and its record may both have an "x". The
        // parser reports keys only inside an object, so back() exists.
        if (!keys_.back().insert(key).second) {
            // The count is still 0 when the top value is itself an object, and then there is no
            // step to name.
            problem = (steps > 0 ? "step " + std::to_string(steps) + ": " : std::string()) + "member \"" + key +
                      "\" is given twice";
            return false;
        }
        return true;
    }
    bool end_object() override {
        keys_.pop_back();
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override {
        --depth_;
        return true;
    }
    // Leaves `problem` empty, so Parse goes on to the full parse, whose exception describes the
    // syntax error.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // A value directly in the top list is a step.
    bool Value() { return depth_ != 1 || CountStep(); }
    // The depth is tested before it grows. In [{"at": 1}] the list opens at depth 0 and is not
    // counted, the object opens at depth 1 and counts as step 1, and the number sits at depth 2
    // and is not counted.
    bool Open() {
        if (depth_ == 1 && !CountStep()) return false;
        if (++depth_ > kMaxJsonDepth) {
            problem = "nested deeper than " + std::to_string(kMaxJsonDepth);
            return false;
        }
        return true;
    }
    bool CountStep() {
        if (++steps > ScenarioScript::kMaxSteps) {
            problem = "more than " + std::to_string(ScenarioScript::kMaxSteps) + " steps";
            return false;
        }
        return true;
    }

    int depth_ = 0;
    // One set of names for each object still open, innermost last; lists add none.
    std::vector<std::set<std::string>> keys_;
};

}  // namespace

ScenarioScript ScenarioScript::Parse(std::string_view text, const std::string& fileName) {
    ScriptShape shape;
    // The shape pass must come before Json::parse, so that the tree is built only from text whose
    // nesting and step count are within limits.
    const bool shapeOk = Json::sax_parse(text.begin(), text.end(), &shape);
    if (!shape.problem.empty()) throw Error("script " + fileName + ": " + shape.problem);
    Json json;
    try {
        json = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        std::string what = e.what();
        // Drops the library's bracketed exception id, up to and including "] ", and keeps the
        // readable part.
        if (const auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
        throw Error("script " + fileName + ": not valid JSON: " + what);
    }
    // Covers text the first pass rejected without naming a problem but the second accepted.
    if (!shapeOk) throw Error("script " + fileName + ": not valid JSON");
    if (!json.is_array()) throw Error("script " + fileName + ": must be a JSON list of steps");
    ScenarioScript script;
    script.file_ = fileName;
    script.steps_.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) script.steps_.push_back(ReadStep(json[i], i + 1, fileName));
    // The sort must be stable so steps with equal times keep their file order, as a press and its
    // release may share one. Times 0, 2, 1, 2 run as steps 1, 3, 2, 4.
    std::stable_sort(script.steps_.begin(), script.steps_.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
    return script;
}

// One call runs every step that has come due, so a long frame catches up in order. The small
// tolerance absorbs rounding in a summed clock: ten additions of 0.1 give just under 1.0 and still
// reach a step at 1.0.
void ScenarioScript::RunDue(double gameTime, const Host& host) {
    // Steps are copied out by index: a step can run arbitrary game code.
    while (next_ < steps_.size() && steps_[next_].at <= gameTime + 1e-9) {
        // The cursor moves before the step runs, so a step that throws, or that leads back into
        // RunDue, is not run again.
        const std::size_t index = next_++;
        try {
            RunStep(steps_[index], host);
        } catch (const std::exception& e) {
            platform::Log::Error("script " + file_ + ": step " + std::to_string(steps_[index].index) + ": " + e.what());
        }
    }
}

void ScenarioScript::RunStep(const Step& step, const Host& host) {
    const std::string where = "script " + file_ + ": step " + std::to_string(step.index);
    switch (step.action) {
        // Sends no release: the script needs a later keyRelease step to let the key go.
        case Action::KeyHold:
            platform::InputFeed::PressKey(step.key);
            break;
        case Action::KeyPress:
            platform::InputFeed::PressKey(step.key);
            platform::InputFeed::ReleaseKey(step.key);
            break;
        case Action::KeyRelease:
            platform::InputFeed::ReleaseKey(step.key);
            break;
        case Action::PointerPress:
            platform::InputFeed::PressPointer(step.point);
            break;
        case Action::PointerDrag:
            platform::InputFeed::MovePointer(step.point);
            break;
        case Action::PointerRelease:
            platform::InputFeed::ReleasePointer(step.point);
            break;
        case Action::Button:
            // The callback is tested before the call, as calling an empty std::function throws. A
            // missing callback and a refused press give the same message.
            if (!host.pressButton || !host.pressButton(step.name)) {
                platform::Log::Error(where + ": no button \"" + step.name + "\" to press");
            }
            break;
        case Action::Raise: {
            platform::Engine* engine = platform::Engine::Current();
            // Looked up anew for each raise, and each link may be null: no engine, no manager or
            // no bus all end in the one message below.
            auto* main = engine ? engine->scenes().FindObjectOfType<Orbek::Managers::MainManager>(false) : nullptr;
            auto* bus = main ? main->EventManager() : nullptr;
            if (!bus) {
                platform::Log::Error(where + ": no event bus to raise on");
                break;
            }
            // Built for this raise and destroyed when the case ends, so listeners must not keep
            // the pointer they are given.
            std::unique_ptr<EventArgs> record = step.record ? step.record() : nullptr;
            bus->InvokeEvent(step.event, record.get());
            break;
        }
        case Action::SetPref: {
            platform::Prefs* prefs = platform::Prefs::Current();
            if (!prefs) {
                platform::Log::Error(where + ": no preferences store");
                break;
            }
            switch (step.prefKind) {
                case Step::PrefKind::Int:
                    prefs->SetInt(step.name, step.prefInt);
                    break;
                case Step::PrefKind::Float:
                    prefs->SetFloat(step.name, step.prefFloat);
                    break;
                case Step::PrefKind::String:
                    prefs->SetString(step.name, step.prefString);
                    break;
            }
            break;
        }
        case Action::Setting: {
            Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
            Orbek::Managers::SettingsManager* settings = main ? main->SettingsManager() : nullptr;
            if (!settings) {
                platform::Log::Error(where + ": no settings manager");
                break;
            }
            settings->SetByName(step.name, step.prefFloat);
            break;
        }
        case Action::Dump:
            // The callback is optional; without one the step does nothing and logs nothing.
            if (host.dump) host.dump();
            break;
    }
}

}  // namespace app
