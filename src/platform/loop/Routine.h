#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "platform/loop/AsyncOperation.h"

namespace platform {

class RoutineScheduler;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until, Operation };
    Kind kind = Kind::NextFrame;
    double until = 0.0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
};

// A routine that runs across frames: a C++20 coroutine owned by a behaviour.
//   Routine Blink() { for (;;) { Toggle(); co_await WaitSeconds{0.5f}; } }
//   StartRoutine(Blink());
// It stops when stopped by handle, when its behaviour's object is deactivated, or when the
// behaviour is destroyed.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // Coroutine frames come from a recycled pool: starting routines in steady play allocates nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* memory, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_{};
};

// Identifies a running routine; stale ids are ignored.
struct RoutineId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool IsNone() const { return generation == 0; }
    friend bool operator==(RoutineId a, RoutineId b) { return a.index == b.index && a.generation == b.generation; }
};

// Every awaitable below has a user-declared constructor on purpose: GCC 12 destroys an
// aggregate-initialised temporary in a co_await expression twice.
namespace detail {
template <RoutineWait::Kind K>
struct SimpleAwait {
    SimpleAwait() noexcept {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait{};
        h.promise().wait.kind = K;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame : detail::SimpleAwait<RoutineWait::Kind::NextFrame> {
    NextFrame() noexcept {}
};
struct EndOfFrame : detail::SimpleAwait<RoutineWait::Kind::EndOfFrame> {
    EndOfFrame() noexcept {}
};

// Waits `seconds` of scaled game time (checked once per frame).
struct WaitSeconds {
    explicit WaitSeconds(float s) noexcept : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct WaitRealSeconds {
    explicit WaitRealSeconds(float s) noexcept : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes on the first frame in which `predicate` holds (tested once per frame).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = RoutineWait{};
        h.promise().wait.kind = RoutineWait::Kind::Until;
        h.promise().wait.predicate = predicate;
    }
    void await_resume() const noexcept {}
};

// Resumes on the first frame after the operation completed.
struct WaitFor {
    explicit WaitFor(std::shared_ptr<AsyncOperation> op) : operation(std::move(op)) {}
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() const noexcept { return !operation; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = RoutineWait{};
        h.promise().wait.kind = RoutineWait::Kind::Operation;
        h.promise().wait.operation = operation;
    }
    void await_resume() const noexcept {}
};

}  // namespace platform
