/*
 * Covers small helpers one at a time: component search, layer masks, list shuffling and removal,
 * random forces, an integer vector and an event object. Where a result is random, the tests check
 * a property that holds for each outcome, such as being a permutation or lying in a range, instead
 * of a fixed value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/extensions/ComponentExtension.h"
#include "framework/extensions/LayerMaskExtension.h"
#include "framework/extensions/ListExtension.h"
#include "framework/extensions/RigidbodyExtension.h"
#include "framework/variables/GameEvent.h"
#include "framework/variables/QoVector2Int.h"
#include "support/TestWorld.h"

using namespace Orbek::Extensions;
using testsupport::TestWorld;

namespace {
struct Marker : platform::Behaviour {};
}  // namespace

TEST(Extensions, ComponentsInChildrenWithoutParentSkipsTheFirstAndInactiveChildren) {
    TestWorld world;
    platform::SceneObject& root = world.Make("root");
    Marker& own = *root.AddComponent<Marker>();
    platform::SceneObject& a = world.Make("a", &root);
    Marker& inA = *a.AddComponent<Marker>();
    platform::SceneObject& off = world.Make("off", &root);
    off.AddComponent<Marker>();
    off.SetActive(false);
    // The marker on root is left out as the first hit and the one on "off" because its object is
    // inactive, so the one on "a" remains.
    auto found = ComponentExtension::GetComponentsInChildrensWithoutParent<Marker>(own);
    EXPECT_EQ(found, (std::vector<Marker*>{&inA}));

    platform::SceneObject& bare = world.Make("bare");
    // Dropping the first hit must also work when the search finds nothing to drop.
    auto none = ComponentExtension::GetComponentsInChildrensWithoutParent<Marker>(bare.transform());
    EXPECT_TRUE(none.empty()) << "no such component at all gives an empty list";
}

TEST(Extensions, LayerMaskTakesTheLayerModulo32) {
    const platform::LayerMask mask{1u << 8};
    struct Case {
        int layer;
        bool expected;
    };
    // 40 modulo 32 is 8, and -24 brought into the range 0 to 31 is -24 + 32 = 8 too. Layers 9 and
    // 0 fall on bits that the mask does not set.
    for (const Case& c : {Case{8, true}, Case{40, true}, Case{9, false}, Case{-24, true}, Case{0, false}}) {
        EXPECT_EQ(LayerMaskExtension::Contains(mask, c.layer), c.expected) << "layer " << c.layer;
    }
}

TEST(Extensions, ShuffleYieldsAPermutationAndTinyListsStayPut) {
    TestWorld world;
    std::vector<int> list{0, 1, 2, 3};
    ListExtension::Shuffle(list);
    // Sorting a copy takes the order out of the comparison, so a lost or doubled element shows up
    // however the list was shuffled.
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3}));
    std::vector<int> one{5};
    EXPECT_EQ(ListExtension::Shuffle(one), (std::vector<int>{5}));
    std::vector<int> empty;
    EXPECT_TRUE(ListExtension::Shuffle(empty).empty());
    std::vector<int> removeFrom{1, 2, 3};
    // The argument is a value and not an index: 2 leaves {1, 2, 3}, where index 2 would have taken
    // the 3. The removed value is returned.
    EXPECT_EQ(ListExtension::Qo_Remove(removeFrom, 2), 2);
    EXPECT_EQ(removeFrom, (std::vector<int>{1, 3}));
}

TEST(Extensions, RandomValueLiesInTheRangeWithARandomSign) {
    TestWorld world;
    bool sawNegative = false, sawPositive = false;
    // With 200 draws it is practically impossible for a random sign to come out the same each
    // time.
    for (int i = 0; i < 200; ++i) {
        const float v = RigidbodyExtension::GetRandomValue(2.0f, 5.0f);
        EXPECT_TRUE((v >= 2.0f && v <= 5.0f) || (v >= -5.0f && v <= -2.0f)) << v;
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
    platform::Rigidbody& rb = *world.Make("body").AddComponent<platform::Rigidbody>();
    // With both bounds at 1, each axis can be just 1 or -1, so the absolute values add up to 3
    // whatever the signs.
    RigidbodyExtension::RandomDash(rb, 1.0f, 1.0f);
    const glm::vec3 f = rb.PendingForce();
    EXPECT_FLOAT_EQ(std::fabs(f.x) + std::fabs(f.y) + std::fabs(f.z), 3.0f);
}

TEST(Utilities, QoVector2IntTruncatesTowardZeroAndAdds) {
    // Rounding down would turn -2.9 into -3; truncation gives -2.
    Orbek::Utility::QoVector2Int v(glm::vec2(2.9f, -2.9f));
    EXPECT_EQ(v.X, 2);
    EXPECT_EQ(v.Y, -2);
    v.Add({3, 4});
    EXPECT_EQ(v.GetVector2(), glm::vec2(5.0f, 2.0f));
    // Neither value fits an int. The conversion clamps 1e20 to the largest int and turns NaN into
    // 0.
    Orbek::Utility::QoVector2Int huge(glm::vec2(1e20f, std::nanf("")));
    EXPECT_EQ(huge.X, 2147483647) << "saturates instead of undefined behaviour";
    EXPECT_EQ(huge.Y, 0);
}

namespace {
struct CountingListener : IGameEventListener {
    int raised = 0;
    void RaiseEvent(Orbek::Managers::Events::EventArgs*) override { ++raised; }
};
}  // namespace

TEST(Utilities, GameEventCallsListenersOnceEachThenActions) {
    GameEvent event;
    CountingListener a;
    int actions = 0;
    event.Register(&a);
    event.Register(&a);  // held at most once
    // Two lambdas cannot be compared for equality, so an action is removed by the id returned
    // here.
    const auto id = event.RegisterAction([&](Orbek::Managers::Events::EventArgs*) { ++actions; });
    event.Invoke(nullptr);
    EXPECT_EQ(a.raised, 1);
    EXPECT_EQ(actions, 1);
    // One Unregister is enough after two registrations, since the second one added nothing.
    event.Unregister(&a);
    event.UnregisterAction(id);
    event.Invoke(nullptr);
    EXPECT_EQ(a.raised, 1);
    EXPECT_EQ(actions, 1);
}
