/*
 * Runs an animator's parameters and current state, either from a shared controller or as a free
 * set of names. Public calls that use parameters or states first go through Sync, which rebinds
 * when the controller field has changed, and parameter access then goes through Slot. The frame
 * step adds time, fires the events that time passed over, and then tries transitions, which end in
 * Enter. Event receivers can destroy or change the animator, so the step works from an id,
 * resolves it again after calls out, and compares stateEntries_ to notice that the state was
 * entered anew.
 */
#include "platform/presentation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/internal/ScratchIds.h"
#include "platform/presentation/internal/AnimatorSystem.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/reflection/TypeRegistry.h"

namespace platform {
namespace {

using ParameterType = AnimatorController::ParameterType;
using ConditionMode = AnimatorController::ConditionMode;

// CurrentState returns a reference, so the string for no state has to outlive the call.
const std::string kNoState;

// Negative, infinite and NaN speeds count as 0, so state time can stand still but not run
// backwards or become invalid.
double Factor(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0; }

// The cast checks no type, so the id must be that of an Animator.
Animator* Resolve(ObjectId id) { return static_cast<Animator*>(ObjectRegistry::Resolve(id)); }

// Whether a state's event at `event` seconds falls in the stretch of state time (from, to] (or
// [from, to] for the first stretch after entering), counting every loop of a looping state.
bool Crosses(double from, double to, double event, double length, bool loop, bool first) {
    if (!loop) return (first ? event >= from : event > from) && event <= to;
    // k is the first loop whose event lies after from, or at from on the first stretch. With
    // length 1, event 0.25 and a stretch from 0.9 to 1.3, k is floor(0.65) + 1 = 1, and 1.25 falls
    // inside. The length must be above zero, which StateLength provides.
    double k = first ? std::ceil((from - event) / length) : std::floor((from - event) / length) + 1.0;
    // An event that still lies ahead in the first pass can give a negative k, but there is no loop
    // before loop 0.
    if (k < 0.0) k = 0.0;
    return event + k * length <= to;
}

}  // namespace

// Binds without comparing, so assigning the controller already in use also restarts the state and
// resets the parameters. Sync leaves an unchanged controller alone.
void Animator::SetController(Handle<AnimatorController> value) {
    controller = value;
    Bind(controller.Get());
}

// Only the id is kept and it is resolved on each call, so no pointer to the controller is held
// between frames.
const AnimatorController* Animator::Bound() const {
    return bound_.IsNone() ? nullptr : static_cast<const AnimatorController*>(ObjectRegistry::Resolve(bound_));
}

void Animator::Sync() {
    const AnimatorController* wanted = controller.Get();
    const ObjectId id = wanted ? wanted->Id() : ObjectId{};
    // bound_ starts as none, which looks the same as a deliberate binding to no controller.
    // everBound_ tells them apart, so the first call still binds when the field is empty.
    if (everBound_ && id == bound_ && (id.IsNone() || Bound())) return;
    Bind(wanted);
}

void Animator::Bind(const AnimatorController* bound) {
    everBound_ = true;
    bound_ = bound ? bound->Id() : ObjectId{};
    values_.clear();
    freeNames_.clear();
    freeState_.clear();
    state_ = -1;
    stateTime_ = 0.0;
    freshState_ = true;
    if (bound) {
        bound->EnsureCompiled();
        // values_ follows the order of the controller's parameters, so the index from
        // FindParameter and the index in a compiled condition both address it directly.
        values_.resize(bound->parameters.size());
        for (std::size_t i = 0; i < values_.size(); ++i) {
            const AnimatorController::Parameter& p = bound->parameters[i];
            values_[i].type = p.type;
            values_[i].f = p.defaultFloat;
            values_[i].i = p.defaultInt;
            // A trigger starts unset even when its defaultBool is true.
            values_[i].b = p.type == ParameterType::Bool && p.defaultBool;
        }
        if (bound->DefaultStateIndex() >= 0) Enter(bound->DefaultStateIndex());
    }
    UpdateListing();
}

// Listing depends on both the enabled state and the controller, so this has to run after either
// changes.
void Animator::UpdateListing() {
    const AnimatorController* c = Bound();
    if (isActiveAndEnabled() && c && !c->states.empty()) {
        AnimatorSystem::Get().Add(*this);
    } else {
        Unlist();
    }
}

void Animator::Enter(int state) {
    state_ = state;
    stateTime_ = 0.0;
    freshState_ = true;
    // The count goes up even when the same state is entered again, and Bind does not reset it. The
    // event code relies on this to see that a receiver replayed the state.
    ++stateEntries_;
}

bool Animator::FirstReport(char kind, std::string_view name) {
    // Called on every faulty call (a missing parameter set each frame): nothing is built unless
    // the fault is new.
    for (const std::string& key : reported_) {
        // A key is the kind followed by the name, so "Run" missing as a parameter is "pRun" and
        // takes four characters. One name can thus be reported once for each kind. Bind does not
        // clear the list, so a fault already reported stays quiet under another controller.
        if (key.size() == name.size() + 1 && key[0] == kind && std::string_view(key).substr(1) == name) return false;
    }
    std::string key(1, kind);
    key.append(name);
    reported_.push_back(std::move(key));
    return true;
}

void Animator::Report(const std::string& message) const {
    Log::Warning("Animator of \"" + gameObject().GetName() + "\": " + message);
}

// The pointer returned points into values_, so it must be used before a Bind or a new declaration
// can move the elements.
Animator::Value* Animator::Slot(std::string_view name, ParameterType type, bool declare) {
    const bool read = !declare;
    auto fits = [type, read](const Value& v) {
        // Only a read may take a trigger as a bool. SetBool on a trigger is refused and reported.
        return v.type == type || (read && type == ParameterType::Bool && v.type == ParameterType::Trigger);
    };
    Value* slot = nullptr;
    if (const AnimatorController* c = Bound()) {
        const int index = c->FindParameter(name);
        // The controller's parameter list is public and may have grown since Bind sized values_,
        // so the index is checked against both ends.
        if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) {
            if (FirstReport('p', name)) Report("no parameter \"" + std::string(name) + "\"");
            return nullptr;
        }
        slot = &values_[static_cast<std::size_t>(index)];
    } else {
        for (std::size_t i = 0; i < freeNames_.size(); ++i) {
            if (freeNames_[i] == name) slot = &values_[i];
        }
        if (!slot) {
            // Reading a name that was never set is normal without a controller, so it is not
            // reported and the getters fall back to 0 or false.
            if (!declare) return nullptr;
            // freeNames_ and values_ must grow together, because the index of a name is the index
            // of its value. The type given here is fixed until the next Bind.
            freeNames_.emplace_back(name);
            values_.push_back(Value{type, 0.0f, 0, false});
            return &values_.back();
        }
    }
    if (!fits(*slot)) {
        if (FirstReport('t', name)) {
            Report("parameter \"" + std::string(name) + "\" is a " + AnimatorController::ParameterTypeName(slot->type) +
                   ", not a " + AnimatorController::ParameterTypeName(type));
        }
        return nullptr;
    }
    return slot;
}

void Animator::SetTrigger(std::string_view name) {
    Sync();
    if (Value* v = Slot(name, ParameterType::Trigger, true)) v->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    Sync();
    if (Value* v = Slot(name, ParameterType::Trigger, true)) v->b = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    Sync();
    if (Value* v = Slot(name, ParameterType::Bool, true)) v->b = value;
}

void Animator::SetFloat(std::string_view name, float value) {
    Sync();
    if (Value* v = Slot(name, ParameterType::Float, true)) v->f = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    Sync();
    if (Value* v = Slot(name, ParameterType::Int, true)) v->i = value;
}

bool Animator::GetBool(std::string_view name) {
    Sync();
    const Value* v = Slot(name, ParameterType::Bool, false);
    return v && v->b;
}

float Animator::GetFloat(std::string_view name) {
    Sync();
    const Value* v = Slot(name, ParameterType::Float, false);
    return v ? v->f : 0.0f;
}

int Animator::GetInteger(std::string_view name) {
    Sync();
    const Value* v = Slot(name, ParameterType::Int, false);
    return v ? v->i : 0;
}

// Looks at the name only, whatever its type, and reports nothing, so it can be used to probe for a
// parameter.
bool Animator::HasParameter(std::string_view name) {
    Sync();
    if (const AnimatorController* c = Bound()) return c->FindParameter(name) >= 0;
    return std::find(freeNames_.begin(), freeNames_.end(), name) != freeNames_.end();
}

void Animator::Play(std::string_view state) {
    Sync();
    if (const AnimatorController* c = Bound()) {
        const int index = c->FindState(state);
        if (index < 0) {
            // An unknown state leaves the current one playing with its time unchanged.
            if (FirstReport('s', state)) Report("no state \"" + std::string(state) + "\"");
            return;
        }
        Enter(index);
        return;
    }
    freeState_.assign(state);
    // Without a controller there is no index to hold, so state_ stays -1 and freeState_ carries
    // the name. The frame step skips such an animator, so its state time stays at 0.
    Enter(-1);
}

// The reference points into the controller's states or to freeState_, so copy it if it must
// survive a later Play or rebind.
const std::string& Animator::CurrentState() {
    Sync();
    if (const AnimatorController* c = Bound()) {
        return state_ >= 0 && static_cast<std::size_t>(state_) < c->states.size()
                   ? c->states[static_cast<std::size_t>(state_)].name
                   : kNoState;
    }
    return freeState_;
}

double Animator::StateLength() const {
    const AnimatorController* c = Bound();
    if (!c || state_ < 0 || static_cast<std::size_t>(state_) >= c->states.size()) return 1.0;
    const float length = c->states[static_cast<std::size_t>(state_)].length;
    // The result is always finite and above zero, because NormalizedTime, TryTransition and
    // Crosses divide by it.
    return std::isfinite(length) && length > 0.0f ? length : 1.0;
}

float Animator::StateTime() {
    Sync();
    return static_cast<float>(stateTime_);
}

float Animator::NormalizedTime() {
    Sync();
    // Time is not wrapped at the end of a loop: 5 seconds in a state of length 2 gives 2.5.
    return static_cast<float>(stateTime_ / StateLength());
}

void Animator::OnEnable() {
    // Without keepStateOnDisable, parameters set or states played before enabling are lost to the
    // fresh Bind. With it, they are kept as long as the controller is the same.
    if (keepStateOnDisable && everBound_) {
        Sync();
    } else {
        Bind(controller.Get());
    }
    // Sync returns early when the controller is unchanged, and OnDisable took the animator off the
    // list, so it has to be listed again here.
    UpdateListing();
}

void Animator::OnDisable() { Unlist(); }

void Animator::OnDestroy() { Unlist(); }

// Only a listed animator asks for the engine's list: one bound while loading content, with no
// engine running, never was.
void Animator::Unlist() {
    if (updateSlot_ != UpdateList<Animator>::kNoSlot) AnimatorSystem::Get().Remove(*this);
}

// Only tests and leaves triggers set, because a later condition may still fail. With no conditions
// the loop does not run and the transition is free to go.
bool Animator::ConditionsHold(const AnimatorController& c, const AnimatorController::CompiledTransition& t) const {
    for (std::uint32_t k = 0; k < t.conditionCount; ++k) {
        const AnimatorController::CompiledCondition& condition = c.compiledConditions_[t.firstCondition + k];
        if (condition.parameter >= values_.size()) return false;
        const Value& v = values_[condition.parameter];
        // Thresholds are floats, so an int parameter is converted before comparing, and above
        // 16777216 neighbouring ints can compare as equal.
        const float number = v.type == ParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (condition.mode) {
            case ConditionMode::If:
                holds = v.b;
                break;
            case ConditionMode::IfNot:
                holds = !v.b;
                break;
            case ConditionMode::Greater:
                holds = number > condition.threshold;
                break;
            case ConditionMode::Less:
                holds = number < condition.threshold;
                break;
            case ConditionMode::Equals:
                holds = number == condition.threshold;
                break;
            case ConditionMode::NotEqual:
                holds = number != condition.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::TryTransition(const AnimatorController& c, AnimatorController::Range range) {
    for (std::uint32_t i = range.first; i < range.first + range.count; ++i) {
        const AnimatorController::CompiledTransition& t = c.compiledTransitions_[i];
        // Without this, an any-state transition whose conditions stay true would restart its own
        // target every frame.
        if (t.from < 0 && static_cast<int>(t.to) == state_ && !t.toSelf) continue;
        // Within float rounding: sums of 1/60 s frames miss round numbers by a hair.
        if (t.hasExitTime && stateTime_ / StateLength() + 1e-6 < t.exitTime) continue;
        if (!ConditionsHold(c, t)) continue;
        // Triggers are cleared only once the whole transition is accepted. ConditionsHold has
        // already checked these indexes against values_.
        for (std::uint32_t k = 0; k < t.conditionCount; ++k) {
            const std::uint32_t p = c.compiledConditions_[t.firstCondition + k].parameter;
            if (values_[p].type == ParameterType::Trigger) values_[p].b = false;
        }
        Enter(static_cast<int>(t.to));
        return true;
    }
    return false;
}

void Animator::StepOne(ObjectId id) {
    Animator* a = Resolve(id);
    a->Sync();
    const AnimatorController* c = a->Bound();
    if (!c || !a->isActiveAndEnabled() || a->state_ < 0 || static_cast<std::size_t>(a->state_) >= c->states.size()) {
        return;
    }
    const AnimatorController::State& state = c->states[static_cast<std::size_t>(a->state_)];
    const double step = a->unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    const double from = a->stateTime_;
    const bool first = a->freshState_;
    // A step of 0.02 with speed 2 and state speed 1.5 adds 0.06 seconds. At speed 0 no time is
    // added, but transitions are still tried below, so conditions can move a stopped animator on.
    a->stateTime_ += step * Factor(a->speed) * Factor(state.speed);
    a->freshState_ = false;
    // Taken before the receivers run, so that a Play from one of them, even of the same state,
    // shows up as a difference afterwards.
    const std::uint64_t entries = a->stateEntries_;
    if (!state.events.empty()) {
        FireEvents(id, from, a->stateTime_, first);
        // An event may have destroyed, disabled or moved the animator on.
        a = Resolve(id);
        if (!a || !a->isActiveAndEnabled() || a->stateEntries_ != entries) return;
        c = a->Bound();
        if (!c) return;
    }
    // The second call runs only when no any-state transition was taken, which keeps it to one
    // transition per step. A state entered here starts adding time on the next step.
    if (!a->TryTransition(*c, c->AnyStateTransitions())) a->TryTransition(*c, c->TransitionsFrom(a->state_));
}

void Animator::FireEvents(ObjectId id, double from, double to, bool first) {
    // The method name is copied out before its receivers run (they may destroy the controller);
    // events fire only from the frame step, which never nests, so one buffer serves.
    static std::string method;
    // Walks by index and fetches the animator, controller and state again for each event, since a
    // receiver may have changed or destroyed them.
    for (std::size_t k = 0;; ++k) {
        Animator* a = Resolve(id);
        if (!a || !a->isActiveAndEnabled()) return;
        const AnimatorController* c = a->Bound();
        if (!c || a->state_ < 0 || static_cast<std::size_t>(a->state_) >= c->states.size()) return;
        const AnimatorController::State& state = c->states[static_cast<std::size_t>(a->state_)];
        if (k >= state.events.size()) return;
        const AnimatorController::Event& event = state.events[k];
        if (!Crosses(from, to, event.time, a->StateLength(), state.loop, first)) continue;
        method = event.method;
        const std::uint64_t entries = a->stateEntries_;

        ScratchIds receivers;
        // Ids are collected first because a receiver may add or remove components, which would
        // disturb a loop over the live list. Components gone by their turn are skipped.
        for (const auto& component : a->gameObject().components()) receivers->push_back(component->Id());
        int received = 0;
        for (const ObjectId receiverId : *receivers) {
            auto* component = static_cast<Component*>(ObjectRegistry::Resolve(receiverId));
            if (!component) continue;
            if (Behaviour* behaviour = component->AsBehaviour(); behaviour && !behaviour->isActiveAndEnabled())
                continue;
            const TypeInfo* type = TypeRegistry::FindFor(*component);
            void* self = type ? type->Cast(*component) : nullptr;
            // self is passed by address, so the call has to use the value it holds after
            // FindMethod, not the one from Cast.
            const MethodInfo* info = type ? type->FindMethod(method, &self) : nullptr;
            if (!info || info->argumentKind() != MethodArgument::Kind::None) continue;
            // Counted before the call, so a receiver that was found suppresses the warning below
            // whatever its method does.
            ++received;
            Engine::Contain(component, "animation event", [info, self] { info->Invoke(self, MethodArgument{}); });
        }
        a = Resolve(id);
        if (!a) return;
        if (received == 0 && a->FirstReport('e', method)) {
            a->Report("animation event \"" + method + "\" of state \"" + a->CurrentState() + "\" has no receiver");
        }
        // The remaining events belong to the state that was just left or restarted, so they must
        // not fire against the new entry.
        if (a->stateEntries_ != entries) return;
    }
}

// The controller field is registered directly, so writing it through reflection does not pass
// through SetController. Sync notices the change at the next call or frame step.
STRONDEL_REGISTER(Animator, "Animator", TypeKind::Component)
    .Field("controller", &Animator::controller)
    .Field("speed", &Animator::speed)
    .Field("unscaledTime", &Animator::unscaledTime)
    .Field("keepStateOnDisable", &Animator::keepStateOnDisable)
    .Method("Play", &Animator::Play)
    .Method("SetTrigger", &Animator::SetTrigger)
    .Method("ResetTrigger", &Animator::ResetTrigger);

}  // namespace platform
