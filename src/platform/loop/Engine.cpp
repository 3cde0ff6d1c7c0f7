#include "platform/loop/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/loop/Time.h"
#include "platform/loop/internal/EngineSystems.h"
#include "platform/loop/internal/LiveSet.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/objects/internal/ScratchIds.h"
#include "platform/store/Prefs.h"

namespace platform {

Engine* Engine::current_ = nullptr;

struct Engine::Held {
    std::unique_ptr<SceneObject> tree;
    std::unique_ptr<Component> component;
    SceneObject* owner = nullptr;  // the held component's object, kept by a hold of its own
};

namespace {
constexpr double kTimeEpsilon = 1e-9;

std::vector<void (*)()>& RunResets() {
    static std::vector<void (*)()> resets;
    return resets;
}
constexpr int kMaxStartPasses = 64;

// Marks the engine as inside a frame for the length of a scope, whatever leaves it.
class FrameScope {
public:
    explicit FrameScope(bool& inFrame) : inFrame_(inFrame) { inFrame_ = true; }
    ~FrameScope() { inFrame_ = false; }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    bool& inFrame_;
};

}  // namespace

Engine::CurrentMark::CurrentMark(Engine* engine) {
    if (current_) throw PlatformError("Only one Engine may exist at a time");
    current_ = engine;
}

Engine::Engine(EngineConfig config)
    : currentMark_(this),
      systems_(std::make_unique<EngineSystems>()),
      config_(config),
      scenes_(*this),
      live_(std::make_unique<LiveSet>()) {
    Time::state_ = Time::State{};
    Random::Seed(config_.seed);
    for (auto reset : RunResets()) reset();
    lastFrame_ = std::chrono::steady_clock::now();
}

std::size_t Engine::LiveBehaviourCount() const { return live_->Count(); }

Engine::~Engine() {
    Shutdown();
    // No callback runs any more: what is still held goes now, while the systems are there.
    held_.clear();
    anyHeld_ = false;
}

bool Engine::AddRunReset(void (*reset)()) {
    auto& list = RunResets();
    if (std::find(list.begin(), list.end(), reset) == list.end()) list.push_back(reset);
    return true;
}

Engine& Engine::Require() {
    if (!current_) throw NullReferenceError("No Engine is running");
    return *current_;
}

void Engine::LogFailure(ObjectId id, const std::type_info* type, const char* what, const std::exception* error) {
    std::string where;
    if (const Object* alive = ObjectRegistry::Resolve(id)) {
        where = alive->ToString() + ".";
    } else if (type) {
        // The call destroyed its own target: name it by what was taken before the call.
        where = Object::DemangledName(type->name()) + " (destroyed, id " + std::to_string(id.index) + ":" +
                std::to_string(id.generation) + ").";
    }
    where += what;
    if (error) {
        Log::Exception(where, *error);
    } else {
        Log::UnknownException(where);
    }
}

void Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    hooks_[static_cast<std::size_t>(phase)].push_back(std::move(hook));
}

const char* FrameStepName(FrameStep step) {
    switch (step) {
        case FrameStep::Time:
            return "Time";
        case FrameStep::Input:
            return "Input";
        case FrameStep::Scenes:
            return "Scenes";
        case FrameStep::Starts:
            return "OnStart";
        case FrameStep::FixedUpdate:
            return "OnFixedUpdate";
        case FrameStep::Physics:
            return "Physics";
        case FrameStep::Update:
            return "OnUpdate";
        case FrameStep::Routines:
            return "Routines";
        case FrameStep::Timers:
            return "Timers";
        case FrameStep::Tweens:
            return "Tweens";
        case FrameStep::Ui:
            return "UI";
        case FrameStep::Navigation:
            return "Navigation";
        case FrameStep::Animators:
            return "Animators";
        case FrameStep::Particles:
            return "Particles";
        case FrameStep::LateUpdate:
            return "OnLateUpdate";
        case FrameStep::Cameras:
            return "Cameras";
        case FrameStep::Render:
            return "Render";
        case FrameStep::EndOfFrame:
            return "End of frame";
        case FrameStep::Destroys:
            return "Destroys";
        case FrameStep::PrefsFlush:
            return "Preferences flush";
    }
    return "?";
}

template <class F>
void Engine::RunSystem(FrameStep step, F&& work) {
    Mark(step);
    Contain(nullptr, FrameStepName(step), work);
}

void Engine::RunHooks(FramePhase phase) {
    auto& list = hooks_[static_cast<std::size_t>(phase)];
    for (std::size_t i = 0; i < list.size(); ++i) Contain(nullptr, "Frame hook", list[i]);
}

TimerId Engine::Schedule(double delay, TimeMode mode, ObjectId owner, std::function<void()> action, std::string label) {
    const double now = mode == TimeMode::Game ? Time::state_.gameTime : Time::state_.realTime;
    if (!(delay > 0.0)) delay = 0.0;  // negative or undefined: due at once; infinite stays infinite
    return timers_.Schedule(now + delay, mode, owner, std::move(action), std::move(label));
}

int Engine::MaxFixedStepsPerFrame() {
    const auto& t = Time::state_;
    return static_cast<int>(std::ceil(t.maximumDeltaTime / t.fixedDeltaTime - kTimeEpsilon));
}

// ---- time ----

void Engine::AdvanceTime(double unscaledStep) {
    auto& t = Time::state_;
    if (!std::isfinite(unscaledStep) || unscaledStep < 0.0) unscaledStep = 0.0;
    const double capped = std::min(unscaledStep, t.maximumDeltaTime);
    t.unscaledDeltaTime = capped;
    t.realTime += unscaledStep;
    t.deltaTime = capped * static_cast<double>(t.timeScale);
    t.gameTime += t.deltaTime;
    t.frameCount += 1;
}

void Engine::Step(int frames) {
    for (int i = 0; i < frames && !shutDown_; ++i) RunFrame();
}

void Engine::Advance(double seconds) {
    const double end = Time::state_.realTime + seconds;
    while (!shutDown_ && Time::state_.realTime + kTimeEpsilon < end) RunFrame();
}

void Engine::RunFrame() {
    if (shutDown_) return;
    if (inFrame_) {
        Log::Error("Engine.RunFrame called from inside a frame; refused (a frame never runs inside another)");
        return;
    }
    {
        FrameScope frame(inFrame_);
        EngineSystems& s = *systems_;
        const auto& t = Time::state_;
        Mark(FrameStep::Time);
        AdvanceTime(MeasureFrameStep());
        // First, so every callback of the frame sees the same presses.
        RunSystem(FrameStep::Input, [&s] { s.input.BeginFrame(); });
        Mark(FrameStep::Scenes);
        scenes_.Progress();
        // Before any frame callback: whatever went live since the last frame starts first.
        Mark(FrameStep::Starts);
        RunPendingStarts();
        RunFixedSteps();
        RunFramePass(FrameStep::Update, Behaviour::kUpdate, "OnUpdate", [](Behaviour& b) { b.OnUpdate(); });
        // After the updates, so a routine or timer sees this frame's state.
        Mark(FrameStep::Routines);
        routines_.ResumeFrame(t.frameCount, t.gameTime, t.realTime);
        Mark(FrameStep::Timers);
        timers_.RunDue(t.gameTime, t.realTime);
        // After routines and timed calls, so a tween they start or kill counts this frame.
        RunSystem(FrameStep::Tweens, [&s] { s.tweens.Step(); });
        // Clicks after every OnUpdate, routine and timed call: on the release frame they have all
        // seen the release as consumed.
        RunSystem(FrameStep::Ui, [&s] { s.ui.Step(); });
        // After this frame's destinations and moved transforms, before the late updates that
        // look at where the agents went.
        RunSystem(FrameStep::Navigation, [&s] { s.navigation.Update(); });
        RunSystem(FrameStep::Animators, [&s] { s.animators.Step(); });
        // After the tweens: a system stopped during the updates, routines or tweens runs its stop
        // action this frame.
        RunSystem(FrameStep::Particles, [&s] { s.particles.Step(); });
        RunFramePass(FrameStep::LateUpdate, Behaviour::kLateUpdate, "OnLateUpdate",
                     [](Behaviour& b) { b.OnLateUpdate(); });
        // After every OnLateUpdate, so the cameras frame where everything ended up.
        RunSystem(FrameStep::Cameras, [&s] { s.cameras.Step(); });
        Mark(FrameStep::Render);
        RunHooks(FramePhase::Render);
        Mark(FrameStep::EndOfFrame);
        routines_.ResumeEndOfFrame(t.frameCount);
        // After every other callback: a destroy waits until the whole frame is done with the object.
        Mark(FrameStep::Destroys);
        ApplyPendingDestroys();
        live_->Compact();
        // Last, so the frame's writes are committed together.
        Mark(FrameStep::PrefsFlush);
        FlushPreferences();
    }
    if (shutdownAtFrameEnd_) Shutdown();
}

double Engine::MeasureFrameStep() {
    if (config_.virtualClock) return config_.frameStep;
    const auto now = std::chrono::steady_clock::now();
    const double step = firstRealFrame_ ? 0.0 : std::chrono::duration<double>(now - lastFrame_).count();
    firstRealFrame_ = false;
    lastFrame_ = now;
    return step;
}

void Engine::RunFixedSteps() {
    auto& t = Time::state_;
    fixedAccumulator_ += t.deltaTime;
    const int maxSteps = MaxFixedStepsPerFrame();
    for (int steps = 0; fixedAccumulator_ + kTimeEpsilon >= t.fixedDeltaTime; ++steps) {
        if (steps == maxSteps) {
            fixedAccumulator_ = 0.0;  // a debt this large is dropped: catching it up would only deepen it
            break;
        }
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.inFixedStep = true;
        RunFramePass(FrameStep::FixedUpdate, Behaviour::kFixedUpdate, "OnFixedUpdate",
                     [](Behaviour& b) { b.OnFixedUpdate(); });
        // After OnFixedUpdate, so its forces and moves count in this step; the step delivers the
        // trigger and collision callbacks.
        EngineSystems& s = *systems_;
        RunSystem(FrameStep::Physics, [&s] { s.physics.Step(Time::FixedDeltaTime()); });
        t.inFixedStep = false;
    }
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
}

template <class Callback>
void Engine::RunFramePass(FrameStep step, unsigned callback, const char* what, Callback callbackOf) {
    Mark(step);
    live_->Pass(callback,
                [what, &callbackOf](Behaviour& b) { Contain(&b, what, [&b, &callbackOf] { callbackOf(b); }); });
}

void Engine::FlushPreferences() {
    if (Prefs* prefs = Prefs::Current()) Contain(nullptr, "Preferences flush", [prefs] { prefs->Flush(); });
}

template <class F>
void Engine::BroadcastToLive(const char* what, F&& call) {
    ScratchIds ids;
    live_->CollectIds(*ids);
    for (ObjectId id : *ids) {
        if (auto* b = ObjectRegistry::ResolveAs<Behaviour>(id)) Contain(b, what, [b, &call] { call(*b); });
    }
}

// ---- behaviours ----

void Engine::RunPendingStarts() {
    for (int pass = 0; pass < kMaxStartPasses && !pendingStart_.empty(); ++pass) {
        scratchIds_.swap(pendingStart_);
        pendingStart_.clear();
        for (std::size_t i = 0; i < scratchIds_.size(); ++i) {
            auto* b = ObjectRegistry::ResolveAs<Behaviour>(scratchIds_[i]);
            if (!b || b->started_ || !b->live_) continue;  // a dormant one is queued again when it goes live
            b->started_ = true;                            // from now on the frame passes include it
            Contain(b, "OnStart", [b] { b->OnStart(); });
        }
        scratchIds_.clear();
    }
}

void Engine::GoLive(Behaviour& b) {
    live_->GoLive(b);
    if (!b.started_) pendingStart_.push_back(b.Id());
}

void Engine::GoDormant(Behaviour& b) { live_->GoDormant(b); }

void Engine::RefreshBehaviour(Behaviour& behaviour) {
    Handle<Behaviour> handle(behaviour);
    SceneObject* owner = behaviour.Owner();
    if (!owner) return;
    if (owner->activeInHierarchy_ && !behaviour.created_ && !behaviour.destroying_) {
        behaviour.created_ = true;
        Contain(&behaviour, "OnAwake", [&behaviour] { behaviour.OnAwake(); });
        if (!handle) return;
    }
    const bool shouldBeLive = owner->activeInHierarchy_ && behaviour.enabled_ && !behaviour.destroying_ &&
                              !owner->destroying_ && behaviour.created_;
    if (shouldBeLive && !behaviour.live_) {
        GoLive(behaviour);
        Contain(&behaviour, "OnEnable", [&behaviour] { behaviour.OnEnable(); });
    } else if (!shouldBeLive && behaviour.live_) {
        GoDormant(behaviour);
        Contain(&behaviour, "OnDisable", [&behaviour] { behaviour.OnDisable(); });
    }
}

void Engine::OnBehaviourAttached(Behaviour& behaviour) { RefreshBehaviour(behaviour); }
void Engine::OnBehaviourEnabledChanged(Behaviour& behaviour) { RefreshBehaviour(behaviour); }

void Engine::OnBehaviourDestroyed(Behaviour& behaviour) {
    if (behaviour.live_) GoDormant(behaviour);
    auto routines = std::move(behaviour.routines_);
    behaviour.routines_.clear();
    for (RoutineId id : routines) routines_.Stop(id);
    for (const auto& call : behaviour.calls_) timers_.Cancel(call.id);
    behaviour.calls_.clear();
}

void Engine::OnActivationChanged(SceneObject& root) {
    const bool parentActive = root.parent_ ? root.parent_->activeInHierarchy_ : root.scene_ != nullptr;
    ScratchIds changed;
    root.RefreshActiveInHierarchy(parentActive, *changed);
    RunActivationCallbacks(*changed);
}

void Engine::ActivateTogether(const std::vector<SceneObject*>& roots) {
    // Every flag first, then every callback: an object's created callback can already find the
    // others of its scene active, as when a scene is loaded.
    ScratchIds changed;
    for (SceneObject* root : roots) {
        if (!root || root->activeSelf_) continue;
        root->activeSelf_ = true;
        const bool parentActive = root->parent_ ? root->parent_->activeInHierarchy_ : root->scene_ != nullptr;
        root->RefreshActiveInHierarchy(parentActive, *changed);
    }
    RunActivationCallbacks(*changed);
}

void Engine::RunActivationCallbacks(const std::vector<ObjectId>& changed) {
    // Callbacks may create, move or destroy objects: work from ids, not pointers.
    ScratchIds behaviours;
    for (ObjectId objectId : changed) {
        auto* object = ObjectRegistry::ResolveAs<SceneObject>(objectId);
        if (!object) continue;
        behaviours->clear();
        for (const auto& c : object->components_) {
            if (c->AsBehaviour()) behaviours->push_back(c->Id());
        }
        for (ObjectId id : *behaviours) {
            auto* b = ObjectRegistry::ResolveAs<Behaviour>(id);
            if (!b) continue;
            // Components never change object: while the behaviour is there, so is its owner.
            if (!b->Owner()->activeInHierarchy_) b->StopAllRoutines();
            RefreshBehaviour(*b);
        }
    }
}

// ---- destruction ----

void Engine::Destroy(SceneObject& object) {
    if (!object.IsDestructionUnderWay()) pendingDestroy_.push_back(object.Id());
}

void Engine::Destroy(Component& component) {
    if (!component.destroying_) pendingDestroy_.push_back(component.Id());
}

void Engine::ApplyPendingDestroys() {
    while (!pendingDestroy_.empty()) {
        // Swapped with a kept list, so neither buffer is given up and the frame allocates nothing.
        ScratchIds batch;
        batch->swap(pendingDestroy_);
        for (ObjectId id : *batch) {
            Object* object = ObjectRegistry::Resolve(id);
            if (auto* o = dynamic_cast<SceneObject*>(object)) {
                DestroyImmediate(*o);
            } else if (auto* c = dynamic_cast<Component*>(object)) {
                DestroyImmediate(*c);
            }
        }
    }
}

template <class F>
void Engine::ForEachInDestruction(SceneObject& root, F&& visit) {
    visit(root);
    for (std::size_t i = 0; i < root.children_.size(); ++i) {
        SceneObject& child = *root.children_[i];
        if (child.destroyPhase_ == SceneObject::DestroyPhase::None) ForEachInDestruction(child, visit);
    }
}

void Engine::DisableForDestroy(Behaviour& behaviour) {
    behaviour.StopAllRoutines();
    RefreshBehaviour(behaviour);  // leaves the live set with OnDisable: a destroyed one is never live
}

void Engine::SendOnDestroy(Behaviour& behaviour) {
    if (behaviour.destroyCallbackSent_ || !behaviour.created_) return;
    behaviour.destroyCallbackSent_ = true;
    behaviour.destroying_ = true;
    Contain(&behaviour, "OnDestroy", [&behaviour] { behaviour.OnDestroy(); });
}

void Engine::DestroyImmediate(SceneObject& object) {
    if (object.IsDestructionUnderWay()) return;
    const ObjectId id = object.Id();

    // Disabled callbacks first: the tree turns dying, so it leaves every query and goes inactive,
    // and the OnDisable calls run as for any deactivation. From here nothing in the tree can go
    // live again; an object parented under it is disabled as it arrives.
    object.destroyPhase_ = SceneObject::DestroyPhase::Disabling;
    object.RefreshPlace(object.scene_, object.parent_ && object.parent_->destroying_);
    OnActivationChanged(object);

    // Then the destroyed callbacks. The tree is sealed: nothing leaves it any more, and what joins
    // it is destroyed too.
    auto* dying = ObjectRegistry::ResolveAs<SceneObject>(id);
    if (!dying) return;
    dying->destroyPhase_ = SceneObject::DestroyPhase::Destroying;
    SendDestroyCallbacks(id);

    // Then the memory.
    if (auto* still = ObjectRegistry::ResolveAs<SceneObject>(id)) FreeDestroyed(*still);
}

void Engine::SendDestroyCallbacks(ObjectId rootId) {
    // Repeated until a pass finds nothing new: callbacks may parent created objects under the tree.
    for (;;) {
        auto* root = ObjectRegistry::ResolveAs<SceneObject>(rootId);
        if (!root) return;
        ScratchIds pending;
        ForEachInDestruction(*root, [&pending](SceneObject& o) {
            for (const auto& c : o.components_) {
                Behaviour* b = c->AsBehaviour();
                if (b && b->created_ && !b->destroyCallbackSent_) pending->push_back(b->Id());
            }
        });
        if (pending->empty()) return;
        for (ObjectId id : *pending) {
            if (auto* b = ObjectRegistry::ResolveAs<Behaviour>(id)) SendOnDestroy(*b);
        }
    }
}

void Engine::FreeDestroyed(SceneObject& root) {
    // Destructions further up the stack free their own objects when they complete.
    ScratchIds nested;
    ForEachInDestruction(root, [&nested](SceneObject& o) {
        for (const auto& child : o.children_) {
            if (child->destroyPhase_ != SceneObject::DestroyPhase::None) nested->push_back(child->Id());
        }
    });
    for (ObjectId id : *nested) {
        if (auto* o = ObjectRegistry::ResolveAs<SceneObject>(id)) {
            scenes_.AdoptOrphan(o->DetachFromOwner());
        }
    }
    FreeOrHold(root.DetachFromOwner());
}

bool Engine::CallbacksRunningOn(const SceneObject& object) {
    if (object.callbackDepth_ > 0) return true;
    for (const auto& c : object.components_) {
        if (c->callbackDepth_ > 0) return true;
    }
    return false;
}

bool Engine::Busy(const SceneObject& tree) {
    if (tree.holds_ > 0 || CallbacksRunningOn(tree)) return true;
    for (const auto& child : tree.children_) {
        if (Busy(*child)) return true;
    }
    return false;
}

void Engine::Unregister(SceneObject& tree) {
    for (const auto& c : tree.components_) {
        if (Behaviour* b = c->AsBehaviour()) OnBehaviourDestroyed(*b);
        ObjectRegistry::Unregister(c->Id());
    }
    for (const auto& child : tree.children_) Unregister(*child);
    ObjectRegistry::Unregister(tree.Id());
}

void Engine::FreeOrHold(std::unique_ptr<SceneObject> owned) {
    if (!owned) return;
    if (!Busy(*owned)) return;  // freed here, as `owned` goes
    // A callback of the tree is still running: it may go on using its own fields and its
    // object's components, so only the names go now.
    owned->RefreshPlace(nullptr, true);
    Unregister(*owned);
    held_.push_back(Held{std::move(owned), nullptr, nullptr});
    anyHeld_ = true;
}

void Engine::FreeOrHold(std::unique_ptr<Component> owned) {
    if (!owned) return;
    SceneObject* owner = owned->owner_;
    if (owned->callbackDepth_ == 0 && !(owner && CallbacksRunningOn(*owner))) return;
    if (Behaviour* b = owned->AsBehaviour()) OnBehaviourDestroyed(*b);
    ObjectRegistry::Unregister(owned->Id());
    // Its object stays in memory at least as long, for the component's own gameObject().
    if (owner) ++owner->holds_;
    held_.push_back(Held{nullptr, std::move(owned), owner});
    anyHeld_ = true;
}

void Engine::ReleaseHeld() {
    if (releasingHeld_) return;
    releasingHeld_ = true;
    // Freeing a component lets its object go, so repeat until a pass frees nothing.
    for (bool freed = true; freed;) {
        freed = false;
        for (std::size_t i = 0; i < held_.size(); ++i) {
            const Held& h = held_[i];
            const bool busy =
                h.tree ? Busy(*h.tree) : h.component->callbackDepth_ > 0 || (h.owner && CallbacksRunningOn(*h.owner));
            if (busy) continue;
            Held gone = std::move(held_[i]);
            held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
            SceneObject* owner = gone.owner;
            gone.component.reset();
            gone.tree.reset();
            if (owner) --owner->holds_;
            freed = true;
            break;
        }
    }
    anyHeld_ = !held_.empty();
    releasingHeld_ = false;
}

void Engine::DestroyImmediate(Component& component) {
    if (component.destroying_) return;
    if (dynamic_cast<Transform*>(&component)) {
        Log::Error("A Transform cannot be destroyed on its own; destroy its object instead");
        return;
    }
    component.destroying_ = true;
    const ObjectId id = component.Id();
    if (Behaviour* b = component.AsBehaviour()) {
        DisableForDestroy(*b);
        if (ObjectRegistry::Resolve(id)) SendOnDestroy(*b);
    }
    auto* still = ObjectRegistry::ResolveAs<Component>(id);
    if (!still || !still->owner_) return;
    auto& list = still->owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [still](const auto& c) { return c.get() == still; });
    if (it == list.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    FreeOrHold(std::move(owned));
}

// ---- application events ----

void Engine::SendAppPause(bool paused) {
    BroadcastToLive("OnAppPause", [paused](Behaviour& b) { b.OnAppPause(paused); });
    if (paused) FlushPreferences();
}

void Engine::SendAppFocus(bool focused) {
    BroadcastToLive("OnAppFocus", [focused](Behaviour& b) { b.OnAppFocus(focused); });
    if (!focused) FlushPreferences();
}

void Engine::Shutdown() {
    if (shutDown_ || shuttingDown_) return;
    if (inFrame_) {
        // The running frame still walks the containers a shutdown clears: finish it first.
        shutdownAtFrameEnd_ = true;
        return;
    }
    shuttingDown_ = true;
    BroadcastToLive("OnAppQuit", [](Behaviour& b) { b.OnAppQuit(); });
    FlushPreferences();
    scenes_.UnloadAll();
    ApplyPendingDestroys();
    routines_.StopAll();
    timers_.Clear();
    pendingStart_.clear();
    live_->Clear();
    for (auto& list : hooks_) list.clear();
    shutDown_ = true;
}

}  // namespace platform
