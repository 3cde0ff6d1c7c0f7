/*
 * Checks the ordered start of level behaviours and the singletons built on behaviours or data
 * assets. QoMonoBehaviour::Initialize calls OnSceneLoadComplete on the behaviours in the scene by
 * ascending priorityLevel, and the test class records its label through a shared pointer, which
 * makes the order visible. The singleton tests read Instance with none, one or several objects
 * alive, since the answer depends on what exists at the time of the call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/boot/MonoSingleton.h"
#include "framework/boot/QoMonoBehaviour.h"
#include "framework/boot/ScriptableObjectSingleton.h"
#include "support/TestWorld.h"

using Orbek::Managers::Game::QoMonoBehaviour;
using testsupport::TestWorld;

namespace {

// Points at the running test's local list. LevelThing writes through it unchecked, so a test sets
// it before Initialize and puts it back to null before the list goes away.
std::vector<std::string>* g_started = nullptr;

class LevelThing : public QoMonoBehaviour {
public:
    std::string label;
    void OnSceneLoadComplete() override { g_started->push_back(label); }
};

class FaultyThing : public QoMonoBehaviour {
public:
    void OnSceneLoadComplete() override { throw std::runtime_error("start-up failed"); }
};

LevelThing& AddThing(platform::SceneObject& object, std::string label, int priority) {
    LevelThing& thing = *object.AddComponent<LevelThing>();
    thing.label = std::move(label);
    thing.priorityLevel = priority;
    return thing;
}

}  // namespace

TEST(OrderedStartup, StartsEveryLevelObjectOnceInAscendingPriorityInactiveOnesIncluded) {
    std::vector<std::string> started;
    g_started = &started;
    TestWorld world;
    // Priority 0 is created before -5, so creation order and start order differ.
    AddThing(world.Make("a"), "zero", 0);
    AddThing(world.Make("b"), "minus5", -5);
    platform::SceneObject& hidden = world.Make("hidden");
    AddThing(hidden, "inactive", 3);
    hidden.SetActive(false);
    // A pooled object waits deactivated under an inactive pool parent.
    platform::SceneObject& poolParent = world.Make("pool");
    platform::SceneObject& pooled = world.Make("pooled", &poolParent);
    AddThing(pooled, "pooled", 7);
    pooled.SetActive(false);
    poolParent.SetActive(false);
    // Priority 1 puts the failing object between "zero" and "inactive", so the labels after it
    // show that the run went on.
    world.Make("faulty").AddComponent<FaultyThing>()->priorityLevel = 1;

    QoMonoBehaviour::setLog(true);
    QoMonoBehaviour::Initialize();
    EXPECT_EQ(started, (std::vector<std::string>{"minus5", "zero", "inactive", "pooled"}))
        << "a failing object is logged and the rest still start";
    EXPECT_TRUE(world.logs().Contains("start-up failed"));
    EXPECT_TRUE(world.logs().Contains("Initializing :... b ("));
    EXPECT_TRUE(world.logs().Contains("-Priority:-5"));
    // The failing behaviour is listed as well, which makes five entries against four labels.
    EXPECT_EQ(QoMonoBehaviour::SceneMonos.size(), 5u);

    // Called again at the next level load: once more each.
    started.clear();
    QoMonoBehaviour::Initialize();
    // The failing behaviour throws again and leaves no label, so four is the full count for one
    // run.
    EXPECT_EQ(started.size(), 4u);
    g_started = nullptr;
}

TEST(OrderedStartup, EqualPrioritiesBothStart) {
    std::vector<std::string> started;
    g_started = &started;
    TestWorld world;
    AddThing(world.Make("x"), "x", 2);
    AddThing(world.Make("y"), "y", 2);
    QoMonoBehaviour::Initialize();
    ASSERT_EQ(started.size(), 2u);
    // The order between equals is left open. What matters is that neither replaces the other, as
    // would happen in a map keyed by priority.
    EXPECT_NE(started[0], started[1]);
    g_started = nullptr;
}

namespace {

class Lonely : public Orbek::Utility::MonoSingleton<Lonely> {};

// Two templates share one name in different namespaces. Tuning is used for none and one instance,
// where none makes Instance throw; DataTuning is used for several, where Instance logs and gives
// null.
class Tuning : public ScriptableObjectSingleton<Tuning> {};
class DataTuning : public Orbek::Data::ScriptableObjectSingleton<DataTuning> {};

}  // namespace

TEST(Singletons, BehaviourSingletonIsFoundOrCreatedWithItsTypeName) {
    TestWorld world;
    Lonely* created = Lonely::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->gameObject().GetName(), platform::Object::TypeNameOf<Lonely>() + " (Singleton)");
    EXPECT_EQ(Lonely::Instance(), created) << "one instance, reused";

    // After the instance is destroyed, nothing new is made: a singleton created while shutting
    // down would run without its references.
    world.engine().DestroyImmediate(created->gameObject());
    EXPECT_EQ(Lonely::Instance(), nullptr);
}

TEST(Singletons, BehaviourSingletonPrefersAnExistingActiveObject) {
    TestWorld world;
    // Made before the first Instance call, so the lookup finds this object and creates nothing.
    Lonely& existing = world.MakeWith<Lonely>("Authored");
    EXPECT_EQ(Lonely::Instance(), &existing);
}

TEST(Singletons, DataAssetSingletonWithNoneOneOrSeveralInstances) {
    TestWorld world;
    EXPECT_THROW(Tuning::Instance(), platform::MissingReferenceError);
    try {
        // EXPECT_THROW does not hand over the exception, so the call is repeated here to read its
        // message.
        Tuning::Instance();
    } catch (const platform::MissingReferenceError& e) {
        EXPECT_NE(std::string(e.what()).find("No valid Instances of ("), std::string::npos);
    }
    // Constructing the object is enough for Instance to find it, and ownership stays with the
    // unique_ptr.
    auto one = std::make_unique<Tuning>();
    EXPECT_EQ(Tuning::Instance(), one.get());
    one.reset();
    auto a = std::make_unique<DataTuning>();
    auto b = std::make_unique<DataTuning>();
    EXPECT_EQ(DataTuning::Instance(), nullptr);
    // The number in brackets is how many instances were found.
    EXPECT_TRUE(world.logs().Contains("There are more than 1(2) instances of "));
    b.reset();
    EXPECT_EQ(DataTuning::Instance(), a.get()) << "the listing is repeated at the next read";
}
