#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/base/LogCapture.h"
#include "platform/loop/Engine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/scenes/SceneManager.h"
#include "support/TestWorld.h"

using platform::Handle;
using platform::SceneObject;
using testsupport::TestWorld;

// Callbacks that destroy, re-parent and unload while the engine is in the middle of a destroy or a
// re-parent. The stage: P (root) holds C, the actor; O is an active root outside; Off an inactive
// root. Every case runs one action from one callback of C and then checks the rule: each object
// that was in a tree when its destruction completed is destroyed exactly once, one that left the
// tree before lives on normally, and nothing is left half-alive.
namespace {

enum class When { Awake, Enable, Disable, Destroy, ParentChanged, Update };
enum class Act { DestroySelf, DestroyParent, AdoptNewChild, MoveOut, UnloadOwnScene };
enum class Trigger { DestroyParent, DestroySelf, MoveUnderInactive, MoveUnderOutsider, NextFrame };

struct Stage {
    std::vector<std::string> journal;
    Handle<SceneObject> p, c, o, off, n;
    bool armed = false;  // an update acts only once the trigger comes
    // What C read of itself after its action, for the cases where it goes on.
    bool actorHandleAfterAction = false;
    std::string nameAfterAction;
    std::size_t componentsAfterAction = 0;
};

// Turns lifecycle callbacks into journal entries such as "P:enable". The awake callback is written
// as "create", so an object whose awake never ran has no create entry; the checks rely on that to
// decide whether a destroy entry is due.
class Recorder : public platform::Behaviour {
public:
    Recorder(Stage* stage, std::string tag) : stage_(stage), tag_(std::move(tag)) {}
    void OnAwake() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

protected:
    void Note(const char* what) { stage_->journal.push_back(tag_ + ":" + what); }
    Stage* stage_;
    std::string tag_;
};

// C: runs its action the first time its callback comes.
class Actor : public Recorder {
public:
    Actor(Stage* stage, When when, Act act, bool kept) : Recorder(stage, "C"), when_(when), act_(act), kept_(kept) {}
    void OnAwake() override {
        Recorder::OnAwake();
        Maybe(When::Awake);
    }
    void OnEnable() override {
        Recorder::OnEnable();
        Maybe(When::Enable);
    }
    void OnDisable() override {
        Recorder::OnDisable();
        Maybe(When::Disable);
    }
    void OnDestroy() override {
        Recorder::OnDestroy();
        Maybe(When::Destroy);
    }
    void OnParentChanged() override { Maybe(When::ParentChanged); }
    void OnUpdate() override {
        if (stage_->armed) Maybe(When::Update);
    }

private:
    void Maybe(When when) {
        if (done_ || when != when_) return;
        done_ = true;
        const bool kept = kept_;  // read before: otherwise `this` may be gone after the action
        platform::Engine& engine = platform::Engine::Require();
        switch (act_) {
            case Act::DestroySelf:
                engine.DestroyImmediate(gameObject());
                break;
            case Act::DestroyParent:
                if (SceneObject* parent = gameObject().parent()) engine.DestroyImmediate(*parent);
                break;
            case Act::AdoptNewChild: {
                SceneObject& n = SceneObject::Create("N", gameObject().scene());
                stage_->n = n;
                n.AddComponent<Recorder>(stage_, "N");
                n.transform().SetParent(&gameObject().transform());
                break;
            }
            case Act::MoveOut:
                if (SceneObject* o = stage_->o.Get()) gameObject().transform().SetParent(&o->transform());
                break;
            case Act::UnloadOwnScene:
                engine.scenes().UnloadSceneImmediate(*gameObject().scene());
                break;
        }
        // Where the engine keeps the behaviour whose callback is running, it goes on after the call
        // as game code does (the sanitizers see it if it was freed).
        if (kept) {
            ++actions_;
            // Its own object and that object's components are still there to read, though no
            // handle to them resolves any more.
            stage_->actorHandleAfterAction = static_cast<bool>(Handle<Actor>(*this));
            stage_->nameAfterAction = gameObject().GetName() + "/" + tag_;
            stage_->componentsAfterAction = gameObject().components().size();
        }
    }

    When when_;
    Act act_;
    bool kept_;
    bool done_ = false;
    // Exists to be written after the action: the increment touches the object's memory. No check
    // reads the value.
    int actions_ = 0;
};

struct Case {
    const char* name;
    When when;
    Act act;
    Trigger trigger;
    std::vector<std::string> survivors;
    const char* error = nullptr;  // a log line the case must produce
    bool startUnderOff = false;   // C waits under the inactive root, so moving it activates it
    // The action cannot free C under its own callback: C's destruction, or its tree's, is already
    // under way further up the stack and frees it when it completes.
    bool actorKept = false;
    // C destroys its own tree from its own callback and goes on reading its fields and its
    // object's components afterwards: the memory waits for the callback to return.
    bool readsOn = false;
};

// Found by gtest through argument-dependent lookup, so a failing parameter is printed by its name
// instead of as raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Counts exact matches, so a duplicate callback shows up as 2 and a missing one as 0.
std::size_t CountOf(const std::vector<std::string>& journal, const std::string& entry) {
    std::size_t n = 0;
    for (const auto& e : journal) n += e == entry ? 1 : 0;
    return n;
}

bool Has(const std::vector<std::string>& list, const std::string& s) {
    for (const auto& e : list) {
        if (e == s) return true;
    }
    return false;
}

// Needs no members: the world is built inside the test body, where its lifetime relative to the
// Stage is plain.
class ReentrantLifetime : public testing::TestWithParam<Case> {};

}  // namespace

TEST_P(ReentrantLifetime, EveryObjectIsDestroyedOnceOrLivesOnNormally) {
    const Case& c = GetParam();
    Stage stage;  // outlives the world: shutdown still reports to it
    TestWorld world;
    platform::Engine& engine = world.engine();
    auto& scenes = engine.scenes();

    SceneObject& p = world.Make("P");
    p.AddComponent<Recorder>(&stage, "P");
    SceneObject& o = world.Make("O");
    o.AddComponent<Recorder>(&stage, "O");
    SceneObject& off = world.Make("Off");
    off.SetActive(false);
    off.AddComponent<Recorder>(&stage, "Off");
    SceneObject& child = world.Make("C", c.startUnderOff ? &off : &p);
    child.AddComponent<Actor>(&stage, c.when, c.act, c.actorKept);
    stage.p = p;
    stage.c = child;
    stage.o = o;
    stage.off = off;
    world.Step();

    stage.armed = true;
    switch (c.trigger) {
        case Trigger::DestroyParent:
            engine.DestroyImmediate(*stage.p);
            break;
        case Trigger::DestroySelf:
            engine.DestroyImmediate(*stage.c);
            break;
        case Trigger::MoveUnderInactive:
            stage.c->transform().SetParent(&stage.off->transform());
            break;
        case Trigger::MoveUnderOutsider:
            stage.c->transform().SetParent(&stage.o->transform());
            break;
        case Trigger::NextFrame:
            world.Step();
            break;
    }
    if (c.readsOn) {
        EXPECT_FALSE(stage.actorHandleAfterAction) << "its handles read none at once";
        EXPECT_EQ(stage.nameAfterAction, "C/C");
        EXPECT_EQ(stage.componentsAfterAction, 2u) << "its transform and itself";
    }

    const std::vector<std::pair<std::string, Handle<SceneObject>>> objects = {
        {"P", stage.p}, {"C", stage.c}, {"O", stage.o}, {"Off", stage.off}, {"N", stage.n}};
    for (const auto& [tag, handle] : objects) {
        SCOPED_TRACE(tag);
        const bool created = CountOf(stage.journal, tag + ":create") == 1;
        EXPECT_EQ(static_cast<bool>(handle), Has(c.survivors, tag));
        EXPECT_EQ(CountOf(stage.journal, tag + ":destroy"), created && !handle ? 1u : 0u);
        EXPECT_EQ(CountOf(stage.journal, tag + ":enable"),
                  CountOf(stage.journal, tag + ":disable") + (handle && handle->activeInHierarchy() ? 1 : 0))
            << "every enable is matched by a disable, unless the object is active now";
        if (SceneObject* object = handle.Get()) {
            EXPECT_FALSE(object->IsBeingDestroyed());
            for (auto* behaviour : object->GetComponents<platform::Behaviour>()) {
                EXPECT_EQ(behaviour->isActiveAndEnabled(), object->activeInHierarchy()) << "no half-alive objects";
            }
            if (object->activeInHierarchy()) {
                EXPECT_EQ(scenes.Find(tag), object) << "every live object is found";
            }
        }
    }
    if (c.error) {
        EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, c.error)) << world.logs().Text();
    }
    const bool unloaded = c.act == Act::UnloadOwnScene;
    EXPECT_EQ(scenes.GetSceneByPath("scenes/TestScene") == nullptr, unloaded);

    world.Step(2);
    engine.Shutdown();
    for (const char* tag : {"P", "C", "O", "Off", "N"}) {
        SCOPED_TRACE(tag);
        const std::string t = tag;
        const bool created = CountOf(stage.journal, t + ":create") == 1;
        EXPECT_EQ(CountOf(stage.journal, t + ":destroy"), created ? 1u : 0u) << "destroyed exactly once by the end";
        EXPECT_EQ(CountOf(stage.journal, t + ":enable"), CountOf(stage.journal, t + ":disable"));
    }
    EXPECT_EQ(engine.LiveBehaviourCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    CallbackTimesOperation, ReentrantLifetime,
    testing::Values(
        // Re-parenting whose callbacks destroy the moved object or its new parent.
        Case{"DisableDestroysSelfWhileMovedUnderAnInactiveParent",
             When::Disable,
             Act::DestroySelf,
             Trigger::MoveUnderInactive,
             {"P", "O", "Off"}},
        Case{"DisableDestroysTheInactiveNewParent",
             When::Disable,
             Act::DestroyParent,
             Trigger::MoveUnderInactive,
             {"P", "O"}},
        Case{"ParentChangedDestroysSelf",
             When::ParentChanged,
             Act::DestroySelf,
             Trigger::MoveUnderOutsider,
             {"P", "O", "Off"}},
        Case{"ParentChangedDestroysTheNewParent",
             When::ParentChanged,
             Act::DestroyParent,
             Trigger::MoveUnderOutsider,
             {"P", "Off"}},
        Case{"EnableDestroysSelfWhenMovedUnderAnActiveParent",
             When::Enable,
             Act::DestroySelf,
             Trigger::MoveUnderOutsider,
             {"P", "O", "Off"},
             nullptr,
             true},
        Case{"AwakeDestroysTheNewParent",
             When::Awake,
             Act::DestroyParent,
             Trigger::MoveUnderOutsider,
             {"P", "Off"},
             nullptr,
             true},
        Case{"ParentChangedUnloadsTheScene", When::ParentChanged, Act::UnloadOwnScene, Trigger::MoveUnderOutsider, {}},
        // Objects that join or leave a tree while it is being destroyed.
        Case{"DisableParentsANewObjectUnderTheDyingTree",
             When::Disable,
             Act::AdoptNewChild,
             Trigger::DestroyParent,
             {"O", "Off"}},
        Case{"DestroyParentsANewObjectUnderTheDyingTree",
             When::Destroy,
             Act::AdoptNewChild,
             Trigger::DestroyParent,
             {"O", "Off"}},
        Case{"DisableMovesOutOfTheDyingTreeAndLivesOn",
             When::Disable,
             Act::MoveOut,
             Trigger::DestroyParent,
             {"C", "O", "Off"}},
        Case{"DestroyCannotMoveOutOfTheDyingTree",
             When::Destroy,
             Act::MoveOut,
             Trigger::DestroyParent,
             {"O", "Off"},
             "being destroyed"},
        Case{"TheDestroyedObjectItselfMovingIsStillDestroyed",
             When::Disable,
             Act::MoveOut,
             Trigger::DestroySelf,
             {"P", "O", "Off"}},
        // Destroys and unloads nested inside a destroy.
        Case{"DisableDestroysItselfInsideItsParentsDestroy",
             When::Disable,
             Act::DestroySelf,
             Trigger::DestroyParent,
             {"O", "Off"}},
        Case{"DestroyDestroysItselfInsideItsParentsDestroy",
             When::Destroy,
             Act::DestroySelf,
             Trigger::DestroyParent,
             {"O", "Off"},
             nullptr,
             false,
             true},
        Case{"DisableDestroysTheParentAlreadyBeingDestroyed",
             When::Disable,
             Act::DestroyParent,
             Trigger::DestroyParent,
             {"O", "Off"},
             nullptr,
             false,
             true},
        Case{"DestroyDestroysTheParentOfTheDestroyedObject",
             When::Destroy,
             Act::DestroyParent,
             Trigger::DestroySelf,
             {"O", "Off"},
             nullptr,
             false,
             true},
        Case{"DisableUnloadsTheSceneOfTheDyingTree",
             When::Disable,
             Act::UnloadOwnScene,
             Trigger::DestroyParent,
             {},
             nullptr,
             false,
             true},
        Case{"DestroyUnloadsTheSceneOfTheDyingTree",
             When::Destroy,
             Act::UnloadOwnScene,
             Trigger::DestroyParent,
             {},
             nullptr,
             false,
             true},
        Case{"DestroyUnloadsTheSceneOfTheDestroyedChild",
             When::Destroy,
             Act::UnloadOwnScene,
             Trigger::DestroySelf,
             {},
             nullptr,
             false,
             true},
        // A behaviour that destroys its own tree from its own callback goes on with `this`.
        Case{"UpdateDestroysItsOwnObjectAndReadsOn",
             When::Update,
             Act::DestroySelf,
             Trigger::NextFrame,
             {"P", "O", "Off"},
             nullptr,
             false,
             true,
             true},
        Case{"UpdateDestroysItsParentAndReadsOn",
             When::Update,
             Act::DestroyParent,
             Trigger::NextFrame,
             {"O", "Off"},
             nullptr,
             false,
             true,
             true},
        Case{"UpdateUnloadsItsSceneAndReadsOn",
             When::Update,
             Act::UnloadOwnScene,
             Trigger::NextFrame,
             {},
             nullptr,
             false,
             true,
             true},
        Case{"DisableDestroysSelfWhileMovedUnderAnInactiveParentAndReadsOn",
             When::Disable,
             Act::DestroySelf,
             Trigger::MoveUnderInactive,
             {"P", "O", "Off"},
             nullptr,
             false,
             true,
             true},
        Case{"ParentChangedDestroysTheNewParentAndReadsOn",
             When::ParentChanged,
             Act::DestroyParent,
             Trigger::MoveUnderOutsider,
             {"P", "Off"},
             nullptr,
             false,
             true,
             true},
        Case{"ParentChangedUnloadsTheSceneAndReadsOn",
             When::ParentChanged,
             Act::UnloadOwnScene,
             Trigger::MoveUnderOutsider,
             {},
             nullptr,
             false,
             true,
             true}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
