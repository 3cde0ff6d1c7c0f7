/*
 * Checks when a pickup starts to fly, how long it takes and what counts as arrival. One kind
 * begins checking the distance to the player by itself once its object is active, and raises an
 * experience event on arrival; the other waits for SetupNGo with a target and a range, then runs
 * its collect list. Both have a flystart, which is below zero while idle and is kept during a
 * flight. The expected times rest on 60 frames per second and a flight of half a second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "pickups/FlyCollect.h"
#include "pickups/FlyCollectXP.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/GameParameters.h"
#include "play/XPGainArgs.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::Listener;

namespace {

struct XPLog {
    std::vector<float> amounts;
    void Heard(EventArgs* args) {
        auto* xp = dynamic_cast<XPGainArgs*>(args);
        amounts.push_back(xp ? xp->Amount : -1.0f);
    }
};

// The target of a pickup's collect list.
class CollectCounter : public platform::Behaviour {
public:
    int collected = 0;
    void Collected() { ++collected; }
};

// The collect list is given its target method by name, so Collected has to be registered under
// that same text.
STRONDEL_REGISTER(CollectCounter, "TestCollectCounter", platform::TypeKind::Component)
    .Method("Collected", &CollectCounter::Collected);

struct FlyCollectTest : ::testing::Test {
    // Each test puts a new event manager on the shared MainManager, so no listener that points at
    // an earlier fixture's log remains. Initialize comes before Register.
    FlyCollectTest() {
        MainManager* main = MainManager::Instance();
        main->eventManager = std::make_unique<EventManager>();
        main->eventManager->Initialize();
        main->eventManager->Register(EventTypes::OnXPPickUp, Listener::Of<&XPLog::Heard>(&xp));
        player = &world.Make("Player");
        params.PlayerInstance = player;
    }

    FlyCollectXP& XPPickupAt(const glm::vec3& at) {
        platform::SceneObject& o = world.Make("XP");
        // Kept inactive until it is placed, so the component is first enabled at its final
        // position and its first distance check cannot see another one.
        o.SetActive(false);
        o.transform().SetPosition(at);
        FlyCollectXP* fly = o.AddComponent<FlyCollectXP>().Get();
        o.SetActive(true);
        return *fly;
    }

    GameParameters params;
    XPLog xp;
    testsupport::TestWorld world;
    platform::SceneObject* player = nullptr;
};

}  // namespace

// The default range is 4 and the comparison is strict, so 3.9 flies and 4.0 stays idle with a
// negative flystart however many checks pass.
TEST_F(FlyCollectTest, APickupAt3Point9FliesAtItsNextCheckAndOneAtExactly4DoesNot) {
    FlyCollectXP& near = XPPickupAt({3.9f, 0.0f, 0.0f});
    FlyCollectXP& edge = XPPickupAt({0.0f, 0.0f, 4.0f});
    world.Step();
    EXPECT_GE(near.flystart, 0.0f) << "the first check is at the end of the first frame";
    world.Step();
    EXPECT_LT(near.transform().position().x, 3.9f);
    world.Advance(3.0);
    EXPECT_FALSE(near.gameObject().activeSelf()) << "collected";
    EXPECT_TRUE(edge.gameObject().activeSelf());
    EXPECT_EQ(edge.transform().position(), glm::vec3(0.0f, 0.0f, 4.0f)) << "4 is not below 4";
    EXPECT_LT(edge.flystart, 0.0f);
    EXPECT_EQ(xp.amounts, std::vector<float>{1.0f});
}

TEST_F(FlyCollectTest, RangeIsA3DDistance) {
    // A check that ignored height would see 3.54, below 4, and collect it.
    FlyCollectXP& above = XPPickupAt({2.5f, 2.5f, 2.5f});  // 4.33 away, 3.54 on the ground
    world.Advance(2.0);
    EXPECT_TRUE(above.gameObject().activeSelf());
    EXPECT_TRUE(xp.amounts.empty());
}

TEST_F(FlyCollectTest, FlightsFromTwoAndTwentyUnitsBothTakeHalfASecond) {
    params.collectFlyDistance = 50.0f;
    std::vector<int> took;
    for (float d : {2.0f, 20.0f}) {
        SCOPED_TRACE(d);
        FlyCollectXP& p = XPPickupAt({d, 0.0f, 0.0f});
        world.Step();
        const float start = p.flystart;
        ASSERT_GE(start, 0.0f);
        int frames = 0;
        // The step above has already started the flight, so the count covers flying frames only:
        // 0.5 s * 60 = 30, one either way for rounding. The limit of 120 ends the loop if the
        // pickup does not arrive.
        while (p.gameObject().activeSelf() && frames < 120) {
            world.Step();
            ++frames;
        }
        EXPECT_NEAR(frames, 30, 1) << "0.5 s at 60 frames per second (game time is a float)";
        took.push_back(frames);
        EXPECT_LT(p.flystart, 0.0f) << "back to idle for the next use";
    }
    EXPECT_EQ(took[0], took[1]) << "whatever the distance";
    EXPECT_EQ(xp.amounts, (std::vector<float>{1.0f, 1.0f}));
}

TEST_F(FlyCollectTest, ACollectorThatMovesIsFollowedAndTheArrivalIsExact) {
    // A start point and a target whose lerp at t = 1 does not land exactly on the target.
    player->transform().SetPosition({0.1f, 0.0f, 0.7f});
    FlyCollectXP& p = XPPickupAt({0.3f, 0.0f, 3.3f});
    world.Step(10);
    player->transform().SetPosition({0.7f, 0.0f, 0.3f});
    world.Advance(1.0);
    EXPECT_FALSE(p.gameObject().activeSelf());
    // Compared without tolerance: arrival has to put the pickup on the collector's own position,
    // since the interpolated end point can differ in the last bits. The target is the one after
    // the move.
    EXPECT_EQ(p.transform().position(), glm::vec3(0.7f, 0.0f, 0.3f));
    EXPECT_EQ(xp.amounts, std::vector<float>{1.0f});
}

TEST_F(FlyCollectTest, APlayerWhoWalksOffMidFlightLeavesItWaitingThenItJumpsOntoThePlayer) {
    FlyCollectXP& p = XPPickupAt({3.0f, 0.0f, 0.0f});
    world.Step(10);  // a third of the way
    const glm::vec3 stopped = p.transform().position();
    const float start = p.flystart;
    player->transform().SetPosition({-20.0f, 0.0f, 0.0f});
    world.Step();
    // Taken one frame after the player left, because that frame may still move the pickup; from
    // here on it has to stay put. The start time is kept meanwhile, so after two seconds the
    // half-second flight counts as fully elapsed, and the next check in range ends it in one jump.
    const glm::vec3 held = p.transform().position();
    world.Advance(2.0);
    EXPECT_EQ(p.transform().position(), held) << "it waits where it is";
    EXPECT_NE(held, stopped + glm::vec3(1.0f)) << "sanity";
    EXPECT_EQ(p.flystart, start) << "the flight keeps its start";
    EXPECT_TRUE(xp.amounts.empty());

    player->transform().SetPosition(held + glm::vec3(0.0f, 0.0f, 1.0f));
    world.Advance(0.6);  // its next check
    EXPECT_FALSE(p.gameObject().activeSelf()) << "t is already 1: straight onto the player";
    EXPECT_EQ(xp.amounts, std::vector<float>{1.0f});
}

TEST_F(FlyCollectTest, EachXPPickupGrantsExactlyOneWhateverItIsGiven) {
    FlyCollectXP& p = XPPickupAt({100.0f, 0.0f, 0.0f});
    p.gainXP(25.0f);
    p.gainXP(0.0f);
    EXPECT_EQ(xp.amounts, (std::vector<float>{1.0f, 1.0f}));
}

TEST_F(FlyCollectTest, FlyCollectRunsItsCollectListOnArrivalWithinFiveHundredths) {
    CollectCounter& counter = world.MakeWith<CollectCounter>("Counter");
    platform::SceneObject& coin = world.Make("Coin");
    coin.transform().SetPosition({0.0f, 1.0f, 2.0f});
    FlyCollect* fly = coin.AddComponent<FlyCollect>().Get();
    fly->OnCollect.Add(counter, "Collected");
    fly->SetupNGo(player, 5.0f);
    world.Advance(0.25);
    EXPECT_TRUE(coin.activeSelf());
    EXPECT_EQ(counter.collected, 0);
    world.Advance(0.5);
    EXPECT_FALSE(coin.activeSelf());
    EXPECT_EQ(counter.collected, 1);
    EXPECT_LT(fly->flystart, 0.0f);
}

// Arrival is reaching the collector: over its half-second flight a pickup 2.24 units away is
// still a fifth of a unit short at 0.45 s, and does not count as collected until it is there.
TEST_F(FlyCollectTest, APickupCountsAsArrivedOnlyWhenItReachesItsCollector) {
    CollectCounter& counter = world.MakeWith<CollectCounter>("Counter");
    platform::SceneObject& coin = world.Make("Coin");
    coin.transform().SetPosition({0.0f, 1.0f, 2.0f});
    FlyCollect* fly = coin.AddComponent<FlyCollect>().Get();
    fly->OnCollect.Add(counter, "Collected");
    fly->SetupNGo(player, 5.0f);
    world.Advance(0.45);
    EXPECT_EQ(counter.collected, 0);
    EXPECT_TRUE(coin.activeSelf());
    // At 0.45 s the flight is at 0.9 of its way, which leaves 0.1 * 2.24 = 0.22 units. The gap
    // falls under 0.05 only near 0.49 s.
    EXPECT_GT(glm::distance(coin.transform().position(), player->transform().position()), 0.05f);
    world.Advance(0.1);
    EXPECT_EQ(counter.collected, 1);
    EXPECT_LT(glm::distance(coin.transform().position(), player->transform().position()), 0.05f);
}

TEST_F(FlyCollectTest, FlyCollectWithoutACollectorEndsWithoutMoving) {
    platform::SceneObject& coin = world.Make("Coin");
    coin.transform().SetPosition({0.0f, 0.0f, 1.0f});
    FlyCollect* fly = coin.AddComponent<FlyCollect>().Get();
    // With a range of 50 and a distance of 1, the range cannot be what stops it: the null target
    // alone has to end the routine.
    fly->SetupNGo(nullptr, 50.0f);
    world.Step(2);
    EXPECT_EQ(fly->RunningRoutineCount(), 0u);
    EXPECT_EQ(coin.transform().position(), glm::vec3(0.0f, 0.0f, 1.0f));
}

TEST_F(FlyCollectTest, DisablingFlyCollectStopsItAndEnablingDoesNotRestartIt) {
    platform::SceneObject& coin = world.Make("Coin");
    coin.transform().SetPosition({0.0f, 0.0f, 10.0f});
    FlyCollect* fly = coin.AddComponent<FlyCollect>().Get();
    fly->SetupNGo(player, 5.0f);
    world.Step(2);
    fly->SetEnabled(false);
    fly->SetEnabled(true);
    // Puts the player 1 unit from the coin, within the range of 5, so a routine that was still
    // running would collect it during the two seconds.
    player->transform().SetPosition({0.0f, 0.0f, 9.0f});
    world.Advance(2.0);
    EXPECT_EQ(coin.transform().position(), glm::vec3(0.0f, 0.0f, 10.0f));
    EXPECT_TRUE(coin.activeSelf());
}
