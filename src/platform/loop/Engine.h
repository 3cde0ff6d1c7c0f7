#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/loop/RoutineScheduler.h"
#include "platform/loop/TimerQueue.h"
#include "platform/objects/CallbackScope.h"
#include "platform/objects/Object.h"
#include "platform/objects/ObjectId.h"
#include "platform/scenes/SceneManager.h"

namespace platform {

class Behaviour;
class Component;
class ObjectTree;
class SceneObject;

class EngineSystems;
class LiveSet;

// Where the application plugs into a frame: its renderer draws at the render step.
enum class FramePhase { Render, Count };

// The steps of a frame, in the order RunFrame takes them (FixedUpdate and Physics once per fixed
// step). A frame-step probe sees each as it begins: frame timing, and tests that pin the order.
enum class FrameStep : std::uint8_t {
    Time,
    Input,
    Scenes,
    Starts,
    FixedUpdate,
    Physics,
    Update,
    Routines,
    Timers,
    Tweens,
    Ui,
    Navigation,
    Animators,
    Particles,
    LateUpdate,
    Cameras,
    Render,
    EndOfFrame,
    Destroys,
    PrefsFlush,
};
const char* FrameStepName(FrameStep step);

struct EngineConfig {
    // Virtual clock: each frame advances exactly `frameStep` seconds (headless runs, tests).
    bool virtualClock = true;
    double frameStep = 1.0 / 60.0;
    std::uint32_t seed = 1;
};

// Owns the frame loop and the engine's systems (input, physics, tweens, UI, navigation, animators,
// particles, cameras): one set per Engine, built with it and gone with it. Each frame, in order:
//   1. advance time;
//   2. input;
//   3. scene loads and unloads;
//   4. OnStart of the behaviours that went live since the last frame;
//   5. fixed steps (OnFixedUpdate, then the physics step with its trigger and collision
//      callbacks), as many as the game time owes, at most one capped frame's worth
//      (MaxFixedStepsPerFrame); a larger debt is dropped, not carried;
//   6. OnUpdate;
//   7. routines, then due timed calls;
//   8. tweens;
//   9. UI (pointer presses and button clicks);
//  10. navigation agents;
//  11. animators;
//  12. particle systems (their stop actions);
//  13. OnLateUpdate;
//  14. cameras;
//  15. render (the application's frame hook);
//  16. end-of-frame routines;
//  17. deferred destroys;
//  18. preference flush.
// A behaviour that goes live during a frame gets no frame callback before its OnStart at step 4 of
// the next frame; a routine resumes at most once per frame. Each system's step is a containment
// point of its own: a fault in one is logged and the frame goes on.
//
// Callbacks re-enter the engine: any callback may destroy, re-parent, deactivate or create
// anything, stop routines and start scene operations.
//
// `this` stays valid while its own callback runs. A destroy of an object (or a component) while a
// callback of that object or of one of its components is running, anywhere up the stack, still
// runs the disabled and destroyed callbacks at once, and every handle to the tree reads none at
// once; but the memory of the object, its children and its components is kept until the
// outermost such callback has returned. So a method may go on using its own fields and its own
// object's components after a call that destroyed them; it re-checks a handle only where going
// on would be wrong in the game's terms. The same holds for a component destroyed alone.
//
// The rule that keeps the engine sound: no
// engine code uses a raw pointer or reference to an object, component, routine frame, scene or
// container after a callback returns. It holds a handle or an id and checks it again; a
// containment point takes what its log line needs (the target's id and type) before the call, so
// it can name a target the callback destroyed. Where the engine cannot keep that promise cheaply,
// it refuses the re-entrant call with a clear error instead: a frame never runs inside a frame,
// and Shutdown called inside a frame waits for the frame's end.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (one at a time).
    static Engine* Current() { return current_; }
    static Engine& Require();

    // Process-wide state of the game (singletons, static tables) registers a reset here; every new
    // Engine starts a new run and calls them all, so one run never sees another's leftovers.
    static bool AddRunReset(void (*reset)());

    const EngineConfig& config() const { return config_; }
    SceneManager& scenes() { return scenes_; }
    TimerQueue& timers() { return timers_; }
    RoutineScheduler& routines() { return routines_; }

    // Frames on the virtual clock.
    void Step(int frames = 1);
    // Runs frames until at least `seconds` of real (unscaled) time have passed.
    void Advance(double seconds);
    // One frame; on the real clock the step is measured (and capped). Refused (with an error) when
    // called from inside a frame.
    void RunFrame();

    void AddFrameHook(FramePhase phase, std::function<void()> hook);
    // Called with each step of every frame as it begins; an empty function removes it.
    void SetFrameStepProbe(std::function<void(FrameStep)> probe) { probe_ = std::move(probe); }

    // The engine's own systems; only the engine layer sees inside (loop/internal/EngineSystems.h).
    EngineSystems& systems() { return *systems_; }

    // Owner-bound one-shot action after `delay` seconds of game or real time. A negative or
    // undefined delay is due at once; an infinite one never (the action stays pending until
    // cancelled or its owner goes).
    TimerId Schedule(double delay, TimeMode mode, ObjectId owner, std::function<void()> action, std::string label = {});

    // The most fixed steps one frame runs: the steps of one capped frame at time scale 1, so only
    // a time scale above 1 can make the loop drop steps.
    static int MaxFixedStepsPerFrame();

    // Takes effect at the end of the frame (after end-of-frame routines).
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Takes effect inside the call: OnDisable for every live behaviour of the tree, then OnDestroy
    // for every created one, then the memory goes. An object that a callback parents under the
    // dying tree meanwhile is destroyed with it; one that leaves it before the OnDestroy calls
    // begin lives on. When the object's destruction is already under way further up the stack
    // (its own, or an ancestor's past the disabled callbacks), that destruction completes it.
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);

    // Application events: delivered to every live behaviour. Pause and focus loss also flush the
    // preferences at once.
    void SendAppPause(bool paused);
    void SendAppFocus(bool focused);
    // Quit callbacks on live objects, preference flush, then every object is disabled and destroyed.
    // Called from inside a frame (a callback, a timer action), it runs when that frame ends.
    void Shutdown();
    bool IsShuttingDown() const { return shuttingDown_; }
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    std::size_t LiveBehaviourCount() const;

    // Runs `call` inside a containment point: anything it throws is logged as an error naming the
    // target and `what`, and goes no further. The target's id and type are taken before the call,
    // so a callback that destroys its own target and then throws is still named; `what` must
    // outlive the call.
    template <class F>
    static void Contain(const Object* target, const char* what, F&& call) {
        const ObjectId id = target ? target->Id() : ObjectId{};
        const std::type_info* type = target ? &typeid(*target) : nullptr;
        const CallbackScope scope(target);
        try {
            call();
        } catch (const std::exception& e) {
            LogFailure(id, type, what, &e);
        } catch (...) {
            LogFailure(id, type, what, nullptr);
        }
    }

private:
    // A destroyed tree (or component) whose memory waits for its running callbacks to return.
    struct Held;

    // The engine classes that drive activation, scene loads and behaviour life through the calls
    // below; game code never calls them.
    friend class Behaviour;
    friend class CallbackScope;
    friend class ObjectTree;
    friend class SceneManager;
    friend class SceneObject;

    // Activates several inactive roots as one step: all are active before any callback runs.
    void ActivateTogether(const std::vector<SceneObject*>& roots);
    // Runs OnStart for every live behaviour that has not started yet (scene loads call it so
    // every object of a new scene has started before the load reports done).
    void RunPendingStarts();
    void ApplyPendingDestroys();

    // Called by SceneObject and Behaviour when activation changes.
    void OnActivationChanged(SceneObject& root);
    void OnBehaviourAttached(Behaviour& behaviour);
    void OnBehaviourEnabledChanged(Behaviour& behaviour);
    void OnBehaviourDestroyed(Behaviour& behaviour);

    // The steps of a frame, in order.
    double MeasureFrameStep();
    void AdvanceTime(double unscaledStep);
    void Mark(FrameStep step) {
        if (probe_) probe_(step);
    }
    template <class F>
    void RunSystem(FrameStep step, F&& work);
    void RunHooks(FramePhase phase);
    void RunFixedSteps();
    template <class Callback>
    void RunFramePass(FrameStep step, unsigned callback, const char* what, Callback callbackOf);
    void FlushPreferences();

    // Calls `call(behaviour)` on every behaviour live when the call begins, by id.
    template <class F>
    void BroadcastToLive(const char* what, F&& call);
    void GoLive(Behaviour& behaviour);
    void GoDormant(Behaviour& behaviour);
    void RefreshBehaviour(Behaviour& behaviour);
    void RunActivationCallbacks(const std::vector<ObjectId>& changed);
    // The steps of a destruction, shared by objects and components: leave the live set with
    // OnDisable, then OnDestroy once.
    void DisableForDestroy(Behaviour& behaviour);
    void SendOnDestroy(Behaviour& behaviour);
    void SendDestroyCallbacks(ObjectId root);
    void FreeDestroyed(SceneObject& root);
    // Frees `owned` now, or keeps it while a callback of it is running; either way no handle to
    // any of it resolves once this returns.
    void FreeOrHold(std::unique_ptr<SceneObject> owned);
    void FreeOrHold(std::unique_ptr<Component> owned);
    void ReleaseHeld();
    void Unregister(SceneObject& tree);
    static bool CallbacksRunningOn(const SceneObject& object);
    static bool Busy(const SceneObject& tree);
    // Pre-order; the subtrees of nested destructions further up the stack are theirs, and skipped.
    template <class F>
    static void ForEachInDestruction(SceneObject& root, F&& visit);
    static void LogFailure(ObjectId id, const std::type_info* type, const char* what, const std::exception* error);

    static Engine* current_;

    // Makes the engine current before any other member is built, and clears it as the last member
    // goes, so the components that scenes_ frees on the way out still reach the systems they leave.
    struct CurrentMark {
        explicit CurrentMark(Engine* engine);
        ~CurrentMark() { Engine::current_ = nullptr; }
        CurrentMark(const CurrentMark&) = delete;
        CurrentMark& operator=(const CurrentMark&) = delete;
    };
    CurrentMark currentMark_;
    std::unique_ptr<EngineSystems> systems_;
    // After systems_, so what is still held at the end leaves its systems before they go.
    std::vector<Held> held_;
    bool anyHeld_ = false;
    bool releasingHeld_ = false;
    EngineConfig config_;
    SceneManager scenes_;
    TimerQueue timers_;
    RoutineScheduler routines_;
    std::unique_ptr<LiveSet> live_;
    std::vector<ObjectId> pendingStart_;
    std::vector<ObjectId> pendingDestroy_;
    std::array<std::vector<std::function<void()>>, static_cast<std::size_t>(FramePhase::Count)> hooks_;
    std::vector<ObjectId> scratchIds_;
    std::function<void(FrameStep)> probe_;
    double fixedAccumulator_ = 0.0;
    std::chrono::steady_clock::time_point lastFrame_;
    bool firstRealFrame_ = true;
    bool inFrame_ = false;
    bool shutdownAtFrameEnd_ = false;
    bool shuttingDown_ = false;
    bool shutDown_ = false;
    bool quitRequested_ = false;
};

}  // namespace platform
