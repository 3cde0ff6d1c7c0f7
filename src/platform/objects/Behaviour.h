#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/loop/Routine.h"
#include "platform/loop/TimerQueue.h"
#include "platform/objects/Component.h"

namespace platform {

class Collider;
struct Collision;

namespace detail {
template <class T>
std::unique_ptr<Component> MakeComponent();
}  // namespace detail

// A component with an enabled flag and the engine's callbacks. Every callback runs inside a
// containment point: an exception is logged and abandons only that callback.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    // Runs OnEnable / OnDisable inside the call when the effective state changes.
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy: the state in which it gets frame callbacks.
    bool isActiveAndEnabled() const { return live_; }

    // Lifecycle, in the order the engine calls them.
    virtual void OnAwake() {}  // once, when its object is first active
    virtual void OnEnable() {}
    virtual void OnStart() {}  // once, before its first frame
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnAppPause(bool) {}
    virtual void OnAppFocus(bool) {}
    virtual void OnAppQuit() {}
    virtual void OnParentChanged() {}
    // A particle system on this object whose stop action is Callback has stopped (ParticleSystem.h).
    virtual void OnParticleSystemStopped() {}

    // Routines: run to their first wait inside the call; stop with their object's deactivation.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;
    std::size_t RunningRoutineCount() const { return routines_.size(); }

    // Timed calls in scaled game time, named so they can be cancelled by name. They survive the
    // behaviour being disabled and are dropped when it is destroyed.
    void CallAfter(float seconds, std::string_view name, std::function<void()> call);
    void CancelCalls();
    void CancelCalls(std::string_view name);
    bool IsCallPending(std::string_view name) const;
    std::size_t PendingCallCount() const;

    bool IsCreated() const { return created_; }
    bool IsStarted() const { return started_; }

    // The per-frame callbacks a behaviour type declares itself. The engine calls only those, so
    // idle behaviours cost almost nothing per frame.
    enum FrameCallback : unsigned { kUpdate = 1u, kLateUpdate = 2u, kFixedUpdate = 4u, kAllFrameCallbacks = 7u };
    template <class T>
    static constexpr unsigned FrameCallbacksOf() {
        unsigned mask = 0;
        // A callback the type redeclares where this cannot see it counts as declared.
        if constexpr (requires { &T::OnUpdate; }) {
            if (!std::is_same_v<decltype(&T::OnUpdate), void (Behaviour::*)()>) mask |= kUpdate;
        } else {
            mask |= kUpdate;
        }
        if constexpr (requires { &T::OnLateUpdate; }) {
            if (!std::is_same_v<decltype(&T::OnLateUpdate), void (Behaviour::*)()>) mask |= kLateUpdate;
        } else {
            mask |= kLateUpdate;
        }
        if constexpr (requires { &T::OnFixedUpdate; }) {
            if (!std::is_same_v<decltype(&T::OnFixedUpdate), void (Behaviour::*)()>) mask |= kFixedUpdate;
        } else {
            mask |= kFixedUpdate;
        }
        return mask;
    }
    unsigned frameCallbacks() const { return frameCallbacks_; }

protected:
    Behaviour() { isBehaviour_ = true; }

private:
    friend class Engine;
    friend class LiveSet;
    friend class RoutineScheduler;
    friend class SceneObject;
    template <class T>
    friend std::unique_ptr<Component> detail::MakeComponent();

    // Set from the static type by whoever creates the behaviour (AddComponent, the content
    // loader), before it is attached; a type the creator does not know gets every callback.
    void SetFrameCallbacks(unsigned callbacks) { frameCallbacks_ = callbacks; }

    struct NamedCall {
        TimerId id;
        std::uint64_t nameHash;
    };
    // The pending named calls: the first few inline, so a pooled object's calls on its first
    // use allocate nothing; past them, a list on the heap that keeps its storage.
    class NamedCalls {
    public:
        NamedCall* begin() { return spilled_ ? more_.data() : inline_.data(); }
        NamedCall* end() { return begin() + size(); }
        const NamedCall* begin() const { return spilled_ ? more_.data() : inline_.data(); }
        const NamedCall* end() const { return begin() + size(); }
        std::size_t size() const { return spilled_ ? more_.size() : count_; }
        void push_back(const NamedCall& call) {
            if (!spilled_ && count_ < inline_.size()) {
                inline_[count_++] = call;
                return;
            }
            if (!spilled_) {
                more_.assign(inline_.begin(), inline_.begin() + static_cast<std::ptrdiff_t>(count_));
                spilled_ = true;
            }
            more_.push_back(call);
        }
        template <class Predicate>
        void remove_if(Predicate predicate) {
            const std::size_t kept = static_cast<std::size_t>(std::remove_if(begin(), end(), predicate) - begin());
            if (spilled_) {
                more_.resize(kept);
            } else {
                count_ = kept;
            }
        }
        void clear() {
            more_.clear();
            count_ = 0;
        }

    private:
        std::array<NamedCall, 2> inline_{};
        std::size_t count_ = 0;
        bool spilled_ = false;
        std::vector<NamedCall> more_;
    };

    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // between OnEnable and OnDisable
    unsigned frameCallbacks_ = kAllFrameCallbacks;
    std::uint32_t liveIndex_ = UINT32_MAX;
    std::array<std::uint32_t, 3> passIndex_{UINT32_MAX, UINT32_MAX, UINT32_MAX};  // per frame callback
    std::vector<RoutineId> routines_;
    NamedCalls calls_;
};

}  // namespace platform
