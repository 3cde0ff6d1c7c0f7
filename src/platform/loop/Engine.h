#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loop/RoutineScheduler.h"
#include "platform/loop/TimerQueue.h"
#include "platform/objects/ObjectId.h"
#include "platform/scenes/SceneManager.h"

namespace platform {

class Behaviour;
class Component;
class SceneObject;

// The points of a frame where engine systems (input, physics, tweens, cameras, rendering) plug in.
enum class FramePhase { Input, FixedStep, AfterRoutines, BeforeLateUpdate, Cameras, Render, Count };

struct EngineConfig {
    // Virtual clock: each frame advances exactly `frameStep` seconds (headless runs, tests).
    bool virtualClock = true;
    double frameStep = 1.0 / 60.0;
    std::uint32_t seed = 1;
};

// Owns the frame loop. Each frame, in order: advance time; input; scene loads and unloads;
// OnStart of new behaviours; fixed steps (OnFixedUpdate, physics); OnUpdate; routines and due timed
// calls; tweens; OnLateUpdate; cameras; render; end-of-frame routines; destroys; preference flush.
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
    // One frame; on the real clock the step is measured (and capped).
    void RunFrame();

    void AddFrameHook(FramePhase phase, std::function<void()> hook);

    // Owner-bound one-shot action after `delay` seconds of game or real time.
    TimerId Schedule(double delay, TimeMode mode, ObjectId owner, std::function<void()> action, std::string label = {});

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
    void ApplyPendingDestroys();

    // Runs OnStart for every live behaviour that has not started yet (scene loads call it so
    // every object of a new scene has started before the load reports done).
    void RunPendingStarts();

    // Application events: delivered to every live behaviour. Pause and focus loss also flush the
    // preferences at once.
    void SendAppPause(bool paused);
    void SendAppFocus(bool focused);
    // Quit callbacks on live objects, preference flush, then every object is disabled and destroyed.
    void Shutdown();
    bool IsShuttingDown() const { return shuttingDown_; }
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    std::size_t LiveBehaviourCount() const { return liveCount_; }

    // Activates several inactive roots as one step: all are active before any callback runs.
    void ActivateTogether(const std::vector<SceneObject*>& roots);

    // Called by SceneObject and Behaviour when activation changes.
    void OnActivationChanged(SceneObject& root);
    void OnBehaviourAttached(Behaviour& behaviour);
    void OnBehaviourEnabledChanged(Behaviour& behaviour);
    void OnBehaviourDestroyed(Behaviour& behaviour);

    // Runs `call` inside a containment point; failures are logged with `what` and `target`.
    template <class F>
    static void Contain(const Object* target, const char* what, F&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            LogFailure(target, what, &e);
        } catch (...) {
            LogFailure(target, what, nullptr);
        }
    }

private:
    void AdvanceTime(double unscaledStep);
    void RunHooks(FramePhase phase);
    void GoLive(Behaviour& behaviour);
    void GoDormant(Behaviour& behaviour);
    void RefreshBehaviour(Behaviour& behaviour);
    void RunActivationCallbacks(const std::vector<ObjectId>& changed);
    void CompactLive();
    // The steps of a destruction, shared by objects and components: leave the live set with
    // OnDisable, then OnDestroy once.
    void DisableForDestroy(Behaviour& behaviour);
    void SendOnDestroy(Behaviour& behaviour);
    void SendDestroyCallbacks(ObjectId root);
    void FreeDestroyed(SceneObject& root);
    // Pre-order; the subtrees of nested destructions further up the stack are theirs, and skipped.
    template <class F>
    static void ForEachInDestruction(SceneObject& root, F&& visit);
    static void LogFailure(const Object* target, const char* what, const std::exception* error);

    static Engine* current_;

    EngineConfig config_;
    SceneManager scenes_;
    TimerQueue timers_;
    RoutineScheduler routines_;
    // The behaviours between OnEnable and OnDisable, in the order they went live, with the frame
    // callbacks each takes (kStarted once it has started): the frame passes skip the ones a
    // callback does not concern without touching them.
    struct LiveEntry {
        Behaviour* behaviour = nullptr;
        unsigned callbacks = 0;
    };
    static constexpr unsigned kStarted = 8u;
    template <class F>
    void RunFramePass(unsigned callback, const char* what, F&& call);
    std::vector<LiveEntry> live_;
    std::size_t liveCount_ = 0;
    bool liveNeedsCompaction_ = false;
    std::vector<ObjectId> pendingStart_;
    std::vector<ObjectId> pendingDestroy_;
    std::array<std::vector<std::function<void()>>, static_cast<std::size_t>(FramePhase::Count)> hooks_;
    std::vector<ObjectId> scratchIds_;
    double fixedAccumulator_ = 0.0;
    std::chrono::steady_clock::time_point lastFrame_;
    bool firstRealFrame_ = true;
    bool shuttingDown_ = false;
    bool shutDown_ = false;
    bool quitRequested_ = false;
};

}  // namespace platform
