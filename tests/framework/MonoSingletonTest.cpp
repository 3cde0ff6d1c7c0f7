/*
 * Drives MonoSingleton through creations that OnAwake disturbs: by asking for the same instance
 * again, by two types asking for each other, by hiding the object first, or by destroying it. Each
 * test starts the creation through Instance and later counts the objects in the scene, so a
 * duplicate or a leftover cannot go unnoticed. Where OnAwake stores what it saw, the test compares
 * that with what the outer call returned.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/boot/MonoSingleton.h"
#include "platform/loop/Engine.h"
#include "platform/objects/SceneObject.h"
#include "support/TestWorld.h"

using Orbek::Utility::MonoSingleton;
using testsupport::TestWorld;

namespace {

// Asks for its own instance while it is being created.
class SelfAsking : public MonoSingleton<SelfAsking> {
public:
    SelfAsking* seenInAwake = nullptr;
    void OnAwake() override { seenInAwake = Instance(); }
};

// A asks for B while it is being created, and B for A.
class PongB;
class PingA : public MonoSingleton<PingA> {
public:
    PongB* seenB = nullptr;
    void OnAwake() override;
};
class PongB : public MonoSingleton<PongB> {
public:
    PingA* seenA = nullptr;
    void OnAwake() override { seenA = PingA::Instance(); }
};
// Defined after PongB because calling PongB::Instance needs the complete class.
void PingA::OnAwake() { seenB = PongB::Instance(); }

// Hides itself before it asks for itself, so no lookup can find it and a new one would be made.
class Hider : public MonoSingleton<Hider> {
public:
    // Set after the inner call returns, so a null seenInAwake is known to be the answer of
    // Instance and not just the initial value.
    bool asked = false;
    Hider* seenInAwake = nullptr;
    void OnAwake() override {
        gameObject().SetActive(false);
        seenInAwake = Instance();
        asked = true;
    }
};

// Destroys its own object while it is being created.
class SelfDestroying : public MonoSingleton<SelfDestroying> {
public:
    void OnAwake() override { platform::Engine::Require().DestroyImmediate(gameObject()); }
};

template <class T>
std::size_t CountOf(TestWorld& world) {
    // Passing true includes inactive objects, which the Hider test needs because its object is
    // inactive by then.
    return world.engine().scenes().FindObjectsOfType<T>(true).size();
}

}  // namespace

TEST(MonoSingleton, AnInstanceThatAsksForItselfWhileBeingCreatedGetsItself) {
    TestWorld world;
    SelfAsking* instance = SelfAsking::Instance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->seenInAwake, instance);
    EXPECT_EQ(SelfAsking::Instance(), instance);
    EXPECT_EQ(CountOf<SelfAsking>(world), 1u);
    EXPECT_EQ(instance->gameObject().GetName(), platform::Object::TypeNameOf<SelfAsking>() + " (Singleton)");
}

TEST(MonoSingleton, TwoSingletonsThatAskForEachOtherWhileBeingCreatedAreMadeOnceEach) {
    TestWorld world;
    PingA* a = PingA::Instance();
    ASSERT_NE(a, nullptr);
    PongB* b = PongB::Instance();
    ASSERT_NE(b, nullptr);
    // OnAwake of PingA creates PongB, whose OnAwake asks for PingA while that one is still
    // unfinished. It has to get the unfinished object, or the two would keep creating each other.
    EXPECT_EQ(a->seenB, b);
    EXPECT_EQ(b->seenA, a);
    EXPECT_EQ(CountOf<PingA>(world), 1u);
    EXPECT_EQ(CountOf<PongB>(world), 1u);
}

TEST(MonoSingleton, ARecursionThatWouldMakeASecondInstanceIsAClearErrorNotAHang) {
    TestWorld world;
    Hider* instance = Hider::Instance();
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->asked);
    // The inner call gives null and logs an error, while the outer call still returns the hidden
    // object.
    EXPECT_EQ(instance->seenInAwake, nullptr);
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "while it is being created")) << world.logs().Text();
    EXPECT_EQ(CountOf<Hider>(world), 1u) << "no second instance";
}

TEST(MonoSingleton, AnInstanceDestroyedWhileBeingCreatedReadsNull) {
    TestWorld world;
    EXPECT_EQ(SelfDestroying::Instance(), nullptr);
    // The second read must not hand out a pointer kept from the object that destroyed itself.
    EXPECT_EQ(SelfDestroying::Instance(), nullptr);
    EXPECT_EQ(CountOf<SelfDestroying>(world), 0u);
}
