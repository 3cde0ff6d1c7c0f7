/*
 * Checks an authored state machine and flattens it into index tables, so that stepping an animator
 * compares no names. TransitionProblems holds the rules for one transition and serves both paths:
 * Problems gathers its findings with those on parameters, states and events for the content check,
 * while Compile logs them and drops the transition. The tables hold positions in `states` and
 * `parameters`, so changing those lists, or the transitions, leaves the tables stale until Compile
 * runs again. Names resolve to their first match.
 */
#include "platform/presentation/AnimatorController.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentValidators.h"
#include "platform/reflection/TypeBuilder.h"

namespace platform {
namespace {

using ParameterType = AnimatorController::ParameterType;
using ConditionMode = AnimatorController::ConditionMode;

// Equality is limited to Int because computed floats seldom land exactly on a threshold. IfNot
// refuses a Trigger, which is unset until somebody sets it, so the test would hold in nearly every
// frame.
bool ModeFits(ConditionMode mode, ParameterType type) {
    switch (mode) {
        case ConditionMode::If:
            return type == ParameterType::Bool || type == ParameterType::Trigger;
        case ConditionMode::IfNot:
            return type == ParameterType::Bool;
        case ConditionMode::Greater:
        case ConditionMode::Less:
            return type == ParameterType::Float || type == ParameterType::Int;
        case ConditionMode::Equals:
        case ConditionMode::NotEqual:
            return type == ParameterType::Int;
    }
    // Reached only by a value outside the enum; it counts as a misfit, so the transition is
    // dropped.
    return false;
}

// The wording for ModeFits' rules; change the two together or the message will contradict the
// check.
const char* ModeNeeds(ConditionMode mode) {
    switch (mode) {
        case ConditionMode::If:
            return "a Bool or Trigger";
        case ConditionMode::IfNot:
            return "a Bool";
        case ConditionMode::Greater:
        case ConditionMode::Less:
            return "a Float or Int";
        case ConditionMode::Equals:
        case ConditionMode::NotEqual:
            return "an Int";
    }
    return "?";
}

// At("states", 2) gives "$.fields.states[2]"; callers append the field's name.
std::string At(const char* list, std::size_t i) {
    return std::string("$.fields.") + list + "[" + std::to_string(i) + "]";
}

// The problems of transition `i`, with the paths they concern.
void TransitionProblems(const AnimatorController& c, std::size_t i,
                        std::vector<std::pair<std::string, std::string>>& out) {
    // Findings are appended and `out` is never cleared, so a caller judging one transition must
    // pass an empty list.
    const AnimatorController::Transition& t = c.transitions[i];
    const std::string path = At("transitions", i);
    // An empty `from` means any state and is valid; only a name that matches nothing is a problem.
    if (!t.from.empty() && c.FindState(t.from) < 0) out.emplace_back(path + ".from", "unknown state '" + t.from + "'");
    if (t.to.empty()) {
        out.emplace_back(path + ".to", "a transition needs a state to go to");
    } else if (c.FindState(t.to) < 0) {
        out.emplace_back(path + ".to", "unknown state '" + t.to + "'");
    }
    // Written as a negation around isfinite so that NaN is caught too. Values above 1 are allowed:
    // 2.5 means two and a half lengths of the state.
    if (t.hasExitTime && !(std::isfinite(t.exitTime) && t.exitTime >= 0.0f)) {
        out.emplace_back(path + ".exitTime", "exitTime must be a number of at least 0");
    }
    // With neither, the transition would be taken at the first step that reaches it. An exit time
    // alone is enough.
    if (t.conditions.empty() && !t.hasExitTime) {
        out.emplace_back(path, "a transition needs a condition or an exit time");
    }
    for (std::size_t k = 0; k < t.conditions.size(); ++k) {
        const AnimatorController::Condition& condition = t.conditions[k];
        const std::string conditionPath = path + ".conditions[" + std::to_string(k) + "]";
        const int parameter = c.FindParameter(condition.parameter);
        if (parameter < 0) {
            out.emplace_back(conditionPath + ".parameter", "unknown parameter '" + condition.parameter + "'");
            // Without a parameter there is no type to test the mode against, and -1 must not be
            // used as an index below.
            continue;
        }
        const ParameterType type = c.parameters[static_cast<std::size_t>(parameter)].type;
        if (!ModeFits(condition.mode, type)) {
            out.emplace_back(conditionPath + ".mode", std::string("this mode tests ") + ModeNeeds(condition.mode) +
                                                          " parameter; '" + condition.parameter + "' is a " +
                                                          AnimatorController::ParameterTypeName(type));
        }
        // Checked for every mode, including If and IfNot, which do not read the threshold.
        if (!std::isfinite(condition.threshold)) {
            out.emplace_back(conditionPath + ".threshold", "threshold must be a finite number");
        }
    }
}

}  // namespace

const char* AnimatorController::ParameterTypeName(ParameterType type) {
    switch (type) {
        case ParameterType::Float:
            return "Float";
        case ParameterType::Int:
            return "Int";
        case ParameterType::Bool:
            return "Bool";
        case ParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}

// Exact comparison, first match in authored order, -1 for none. The duplicate checks in Problems
// depend on getting the first match.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Reports more than Compile acts on: duplicate names, bad lengths or speeds and misplaced events
// show up only here, and a controller that has them still compiles.
std::vector<std::pair<std::string, std::string>> AnimatorController::Problems() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        // A name is a duplicate when the lookup stops at an earlier index: in a, b, a the third
        // finds 0 instead of 2. The first declaration is not reported.
        const std::string& name = parameters[i].name;
        if (name.empty()) {
            out.emplace_back(At("parameters", i) + ".name", "a parameter needs a name");
        } else if (FindParameter(name) != static_cast<int>(i)) {
            out.emplace_back(At("parameters", i) + ".name", "parameter '" + name + "' is declared twice");
        }
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        const State& state = states[i];
        const std::string path = At("states", i);
        if (state.name.empty()) {
            out.emplace_back(path + ".name", "a state needs a name");
        } else if (FindState(state.name) != static_cast<int>(i)) {
            out.emplace_back(path + ".name", "state '" + state.name + "' is declared twice");
        }
        // Animator uses 1 in place of a length that fails this test, so the state would still
        // play, but at a length nobody authored.
        if (!(std::isfinite(state.length) && state.length > 0.0f)) {
            out.emplace_back(path + ".length", "length must be a number above 0");
        }
        if (!(std::isfinite(state.speed) && state.speed >= 0.0f)) {
            out.emplace_back(path + ".speed", "speed must be a number of at least 0");
        }
        for (std::size_t k = 0; k < state.events.size(); ++k) {
            const Event& event = state.events[k];
            const std::string eventPath = path + ".events[" + std::to_string(k) + "]";
            if (event.method.empty()) out.emplace_back(eventPath + ".method", "an event needs a method");
            // Both ends are allowed. In a looping state of length 1, an event at 1.2 would miss
            // the first loop and first fire during the second.
            if (!(std::isfinite(event.time) && event.time >= 0.0f && event.time <= state.length)) {
                out.emplace_back(eventPath + ".time", "time must lie within the state's length");
            }
        }
    }
    // An empty name is no problem: it selects the first state.
    if (!defaultState.empty() && FindState(defaultState) < 0) {
        out.emplace_back("$.fields.defaultState", "unknown state '" + defaultState + "'");
    }
    for (std::size_t i = 0; i < transitions.size(); ++i) TransitionProblems(*this, i, out);
    return out;
}

void AnimatorController::OnAssetEnable() { Compile(); }

// -1 or an index past the compiled states gives an empty range, which TryTransition walks without
// finding anything.
AnimatorController::Range AnimatorController::TransitionsFrom(int state) const {
    if (state < 0 || static_cast<std::size_t>(state) >= byState_.size()) return Range{};
    return byState_[static_cast<std::size_t>(state)];
}

// Const because it changes only the tables derived from the authored fields. It rebuilds them from
// nothing, so it can run again after an edit; animators already bound keep the parameter values
// they have.
void AnimatorController::Compile() const {
    compiled_ = true;
    compiledTransitions_.clear();
    compiledConditions_.clear();
    byState_.assign(states.size(), Range{});
    anyState_ = Range{};
    // An empty name picks state 0, and an unknown one gives -1, which the next line also turns
    // into 0. The index therefore stays -1 only when there are no states.
    defaultIndex_ = states.empty() ? -1 : (defaultState.empty() ? 0 : FindState(defaultState));
    if (defaultIndex_ < 0 && !states.empty()) defaultIndex_ = 0;

    // A transition that names what does not exist, or could fire every frame, is left out.
    std::vector<bool> sound(transitions.size(), true);
    std::vector<std::pair<std::string, std::string>> problems;
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        problems.clear();
        TransitionProblems(*this, i, problems);
        // One bad condition drops the whole transition; skipping just that condition would make
        // the transition easier to take than authored.
        sound[i] = problems.empty();
        for (const auto& [path, message] : problems) {
            Log::Warning("AnimatorController \"" + GetName() + "\": " + path + ": " + message +
                         "; the transition is left out");
        }
    }
    // Call only for transitions found sound: a failed lookup returns -1, which the unsigned casts
    // would turn into 4294967295.
    auto add = [this](const Transition& t, int from) {
        CompiledTransition compiled{};
        compiled.from = from;
        compiled.to = static_cast<std::uint32_t>(FindState(t.to));
        // Taken before the conditions are pushed, so it is the position of this transition's first
        // one; the rest follow without gaps.
        compiled.firstCondition = static_cast<std::uint32_t>(compiledConditions_.size());
        compiled.conditionCount = static_cast<std::uint32_t>(t.conditions.size());
        compiled.hasExitTime = t.hasExitTime;
        compiled.exitTime = t.exitTime;
        compiled.toSelf = t.toSelf;
        for (const Condition& condition : t.conditions) {
            compiledConditions_.push_back(CompiledCondition{
                static_cast<std::uint32_t>(FindParameter(condition.parameter)), condition.mode, condition.threshold});
        }
        compiledTransitions_.push_back(compiled);
    };
    // Any-state transitions first, then each state's own, each group in authored order.
    anyState_.first = 0;
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        if (transitions[i].from.empty() && sound[i]) add(transitions[i], -1);
    }
    // The any-state group starts at 0, so the table's size at this point is its count. With two of
    // these, one transition from state 0 and none from state 1, the ranges as first and count are
    // 0 and 2, 2 and 1, 3 and 0.
    anyState_.count = static_cast<std::uint32_t>(compiledTransitions_.size());
    for (std::size_t s = 0; s < states.size(); ++s) {
        Range& range = byState_[s];
        range.first = static_cast<std::uint32_t>(compiledTransitions_.size());
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            // Matches by name, so two states that share one each get a copy of the transitions,
            // although lookups reach only the first.
            if (!transitions[i].from.empty() && transitions[i].from == states[s].name && sound[i]) {
                add(transitions[i], static_cast<int>(s));
            }
        }
        range.count = static_cast<std::uint32_t>(compiledTransitions_.size()) - range.first;
    }
}

namespace {

// `strondel check` reports every controller's problems against its file.
const bool kControllerCheck = ContentValidators::Add("animator controllers", [](ContentCheck& check) {
    ContentLibrary* content = check.content();
    if (!content) return;
    // Works from the authored fields through Problems, so it does not depend on whether a
    // controller has been compiled.
    for (AnimatorController* controller : content->FindAll<AnimatorController>()) {
        for (auto& [path, message] : controller->Problems()) check.Report(*controller, path, message);
    }
});

}  // namespace

// Keep these spellings in step with ParameterTypeName, whose words appear in the messages.
STRONDEL_REGISTER_ENUM(AnimatorController::ParameterType, "AnimatorParameterType")
    .Value("Float", AnimatorController::ParameterType::Float)
    .Value("Int", AnimatorController::ParameterType::Int)
    .Value("Bool", AnimatorController::ParameterType::Bool)
    .Value("Trigger", AnimatorController::ParameterType::Trigger);

STRONDEL_REGISTER_ENUM(AnimatorController::ConditionMode, "AnimatorConditionMode")
    .Value("If", AnimatorController::ConditionMode::If)
    .Value("IfNot", AnimatorController::ConditionMode::IfNot)
    .Value("Greater", AnimatorController::ConditionMode::Greater)
    .Value("Less", AnimatorController::ConditionMode::Less)
    .Value("Equals", AnimatorController::ConditionMode::Equals)
    .Value("NotEqual", AnimatorController::ConditionMode::NotEqual);

// Animator copies all three defaults into its slot, but the type decides which one is read; a
// Trigger ignores defaultBool.
STRONDEL_REGISTER(AnimatorController::Parameter, "AnimatorParameter", TypeKind::Record)
    .Field("name", &AnimatorController::Parameter::name)
    .Field("type", &AnimatorController::Parameter::type)
    .Field("defaultFloat", &AnimatorController::Parameter::defaultFloat)
    .Field("defaultInt", &AnimatorController::Parameter::defaultInt)
    .Field("defaultBool", &AnimatorController::Parameter::defaultBool);

STRONDEL_REGISTER(AnimatorController::Condition, "AnimatorCondition", TypeKind::Record)
    .Field("parameter", &AnimatorController::Condition::parameter)
    .Field("mode", &AnimatorController::Condition::mode)
    .Field("threshold", &AnimatorController::Condition::threshold);

// `time` is in seconds of state time within one loop, and `method` is looked up by name on the
// components of the animator's object.
STRONDEL_REGISTER(AnimatorController::Event, "AnimatorEvent", TypeKind::Record)
    .Field("time", &AnimatorController::Event::time)
    .Field("method", &AnimatorController::Event::method);

STRONDEL_REGISTER(AnimatorController::State, "AnimatorState", TypeKind::Record)
    .Field("name", &AnimatorController::State::name)
    .Field("length", &AnimatorController::State::length)
    .Field("loop", &AnimatorController::State::loop)
    .Field("speed", &AnimatorController::State::speed)
    .Field("events", &AnimatorController::State::events);

// toSelf matters only when `from` is empty; a state's own transition back to itself is taken
// either way.
STRONDEL_REGISTER(AnimatorController::Transition, "AnimatorTransition", TypeKind::Record)
    .Field("from", &AnimatorController::Transition::from)
    .Field("to", &AnimatorController::Transition::to)
    .Field("conditions", &AnimatorController::Transition::conditions)
    .Field("hasExitTime", &AnimatorController::Transition::hasExitTime)
    .Field("exitTime", &AnimatorController::Transition::exitTime)
    .Field("toSelf", &AnimatorController::Transition::toSelf);

// Only authored fields are registered; the compiled tables are left out and have to come from
// Compile.
STRONDEL_REGISTER(AnimatorController, "AnimatorController", TypeKind::DataAsset)
    .Field("parameters", &AnimatorController::parameters)
    .Field("states", &AnimatorController::states)
    .Field("transitions", &AnimatorController::transitions)
    .Field("defaultState", &AnimatorController::defaultState);

}  // namespace platform
