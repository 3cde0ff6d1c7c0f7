#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/DataAsset.h"

namespace platform {

// The state machine an Animator runs, authored once and shared by every animator that names it
// (each keeps its own parameter values and current state): named parameters, states, and the
// transitions between them.
//
// A transition leaves `from` (empty: any state) for `to` when all its conditions hold and, if it
// has an exit time, once the current state has played `exitTime` of its length (1 = its end; a
// looping state counts its loops, so 2.5 is half-way through its third). It switches at once
// (the renderer may blend). An animator takes at most one transition per frame: the any-state
// ones first, then those of its current state, each in authored order. Taking a transition
// consumes the triggers its conditions test; a trigger no transition takes stays set. An
// any-state transition does not re-enter the state it leads to unless `toSelf` is set.
//
// States may carry events: at `time` seconds into the state (each loop, for a looping state),
// the method named `method` is called, with no argument, on every live behaviour of the
// animator's object whose type registers it.
//
// The lists are read once, when the asset has loaded (or, for one built in code, at its first
// use). Names are checked by `strondel check`; a transition that names what does not exist is
// left out, with a warning.
class AnimatorController final : public DataAsset {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };
    // If / IfNot test a bool or trigger; Greater / Less a float or int against the threshold;
    // Equals / NotEqual an int.
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
    static const char* ParameterTypeName(ParameterType type);

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        float defaultFloat = 0.0f;
        int defaultInt = 0;
        bool defaultBool = false;
    };
    struct Condition {
        std::string parameter;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.0f;
    };
    struct Event {
        float time = 0.0f;
        std::string method;
    };
    struct State {
        std::string name;
        float length = 1.0f;  // seconds at speed 1
        bool loop = true;
        float speed = 1.0f;
        std::vector<Event> events;
    };
    struct Transition {
        std::string from;
        std::string to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        bool toSelf = false;
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::string defaultState;  // empty: the first state

    // -1 when there is none by that name.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    // What is wrong with the authored lists: a JSON path under the asset's fields and a message.
    std::vector<std::pair<std::string, std::string>> Problems() const;

    void OnAssetEnable() override;

private:
    friend class Animator;

    struct CompiledCondition {
        std::uint32_t parameter;
        ConditionMode mode;
        float threshold;
    };
    struct CompiledTransition {
        int from;  // -1: any state
        std::uint32_t to;
        std::uint32_t firstCondition;
        std::uint32_t conditionCount;
        bool hasExitTime;
        float exitTime;
        bool toSelf;
    };
    struct Range {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    // The transitions an animator in `state` may take, in the order it tries them.
    Range AnyStateTransitions() const { return anyState_; }
    Range TransitionsFrom(int state) const;
    int DefaultStateIndex() const { return defaultIndex_; }
    void EnsureCompiled() const {
        if (!compiled_) Compile();
    }
    void Compile() const;

    // Resolved from the authored lists by Compile; the authored lists stay as they were.
    mutable bool compiled_ = false;
    mutable int defaultIndex_ = -1;
    mutable std::vector<CompiledTransition> compiledTransitions_;  // any-state first, then by state
    mutable std::vector<CompiledCondition> compiledConditions_;
    mutable std::vector<Range> byState_;
    mutable Range anyState_;
};

}  // namespace platform
