#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/presentation/AnimatorController.h"

namespace platform {

template <class T>
class UpdateList;

// A model's animation state: named parameters and the state it plays (the renderer shows the
// state as a pose). With a `controller` it runs that state machine; without one it is a free
// set of parameters and a state name.
//
// With a controller, parameters and states are the controller's: a name it does not have, or a
// parameter of another type, is reported once per animator and name with a warning and changes
// nothing (reads give 0 / false). Without one, the first Set of a name declares it, reads of a
// name never set give 0 / false, and Play records any name.
//
// Play(state) enters the state from its beginning, also when it is the current one. Triggers
// stay set until a transition takes them or ResetTrigger. The state machine advances once per
// frame, after the tweens and before OnLateUpdate, on scaled game time (real time with
// `unscaledTime`) times `speed` and the state's speed: events first, then at most one
// transition (AnimatorController.h). So a trigger set in OnUpdate, a routine or a tween is taken
// in the same frame.
//
// Enabling starts afresh, from the default state with the parameters' default values (a pooled
// object carries nothing from its last use), unless `keepStateOnDisable` is set. Assigning
// another controller (SetController, or the field followed by any call) starts afresh too.
//
// Cost: only animators whose controller has states are visited per frame; lookups by name are a
// scan of the controller's short lists; nothing allocates per frame.
class Animator final : public Behaviour {
public:
    Handle<AnimatorController> controller;
    float speed = 1.0f;
    bool unscaledTime = false;
    bool keepStateOnDisable = false;

    void SetController(Handle<AnimatorController> value);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    // A trigger reads as a bool: set or not.
    bool GetBool(std::string_view name);
    float GetFloat(std::string_view name);
    int GetInteger(std::string_view name);
    bool HasParameter(std::string_view name);

    void Play(std::string_view state);
    // Empty when no state plays.
    const std::string& CurrentState();
    bool IsInState(std::string_view state) { return !CurrentState().empty() && CurrentState() == state; }
    // Seconds in the current state (times the speeds), and the same in lengths of the state.
    float StateTime();
    float NormalizedTime();
    // Counts entries into states (a replay of the same state counts), for the renderer.
    std::uint64_t StateEntries() const { return stateEntries_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class UpdateList<Animator>;
    friend class AnimatorSystem;

    struct Value {
        AnimatorController::ParameterType type = AnimatorController::ParameterType::Float;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    // Binds to the controller the field names, when it is not the bound one.
    void Sync();
    void Bind(const AnimatorController* bound);
    void UpdateListing();
    void Enter(int state);
    // The slot of a parameter for a Set or Get of `type`; null (and reported once) when there
    // is none. Without a controller a Set declares it.
    Value* Slot(std::string_view name, AnimatorController::ParameterType type, bool declare);
    // True the first time a fault of this kind is met for `name` on this animator.
    bool FirstReport(char kind, std::string_view name);
    void Report(const std::string& message) const;
    const AnimatorController* Bound() const;
    double StateLength() const;
    bool ConditionsHold(const AnimatorController& c, const AnimatorController::CompiledTransition& t) const;
    bool TryTransition(const AnimatorController& c, AnimatorController::Range range);
    void Unlist();
    static void StepOne(ObjectId id);
    static void FireEvents(ObjectId id, double from, double to, bool first);

    ObjectId bound_;
    bool everBound_ = false;
    std::vector<Value> values_;
    std::vector<std::string> freeNames_;  // without a controller: the names of values_
    int state_ = -1;
    std::string freeState_;
    double stateTime_ = 0.0;
    bool freshState_ = true;  // no frame has advanced the state since it was entered
    std::uint64_t stateEntries_ = 0;
    std::vector<std::string> reported_;
    std::uint32_t updateSlot_ = UINT32_MAX;
};

}  // namespace platform
