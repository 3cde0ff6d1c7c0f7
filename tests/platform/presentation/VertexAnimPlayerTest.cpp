/*
 * Checks a player that keeps an index into its animation list and a time that world frames, 60 to
 * the second, move on at the player's speed. MakePlayer fills the list after the component was
 * first enabled, so tests using it start an animation with Play. The last test sets up its players
 * on inactive objects instead, so that the default animation is there at the first enabling.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/presentation/VertexAnimPlayer.h"
#include "support/TestWorld.h"

using platform::VertexAnimPlayer;
using testsupport::TestWorld;

namespace {

// An enemy model: attack, hit reaction, run.
VertexAnimPlayer& MakePlayer(TestWorld& world, const std::string& name = "Model") {
    VertexAnimPlayer& player = world.MakeWith<VertexAnimPlayer>(name);
    // Each entry is a name, a length in seconds and whether it loops.
    player.animations = {{"Attack", 1.0f, true}, {"Hit", 0.5f, false}, {"Run", 2.0f, true}};
    return player;
}

}  // namespace

TEST(VertexAnimPlayer, PlayingAnIndexOutsideTheListIsRefusedWithALogLineAndChangesNothing) {
    TestWorld world;
    VertexAnimPlayer& player = MakePlayer(world, "Zombie");
    ASSERT_TRUE(player.Play(2));
    world.Step(30);
    // Index 3 is tried twice, so four refused calls leave three warnings: one each for 3, -1 and
    // 1000.
    for (int index : {3, -1, 3, 1000}) EXPECT_FALSE(player.Play(index)) << index;
    EXPECT_EQ(player.CurrentIndex(), 2);
    EXPECT_EQ(player.CurrentName(), "Run");
    EXPECT_NEAR(player.time(), 0.5f, 1e-4) << "the refused calls did not restart it";
    EXPECT_EQ(world.logs().Count("VertexAnimPlayer of \"Zombie\": no animation 3 (it has 3)"), 1u) << "once per index";
    EXPECT_EQ(world.logs().Count("VertexAnimPlayer of \"Zombie\": no animation -1 (it has 3)"), 1u);
    EXPECT_EQ(world.logs().CountLevel(platform::LogLevel::Warning), 3u);

    // With an empty list even index 0 is refused, and the getters answer with -1, an empty name
    // and zero.
    VertexAnimPlayer& empty = world.MakeWith<VertexAnimPlayer>("Bare");
    EXPECT_FALSE(empty.Play(0));
    EXPECT_EQ(empty.CurrentIndex(), -1);
    EXPECT_EQ(empty.CurrentName(), "");
    EXPECT_EQ(empty.time(), 0.0f);
}

TEST(VertexAnimPlayer, PlaysTheChosenAnimationFromItsBeginningAtItsSpeed) {
    TestWorld world;
    VertexAnimPlayer& player = MakePlayer(world);
    EXPECT_EQ(player.CurrentIndex(), -1) << "nothing to play when it was first enabled";
    player.Play(0);
    world.Step(45);
    EXPECT_NEAR(player.time(), 0.75f, 1e-4);
    // 45 + 30 frames are 1.25 s, which wraps in the 1 s animation to 0.25 s.
    world.Step(30);
    EXPECT_NEAR(player.time(), 0.25f, 1e-4) << "a looping animation wraps";

    player.SetSpeed(2.0f);
    // 15 frames at double speed add 0.5 s to 0.25 s; the 18 at half speed further down add 0.15 s.
    world.Step(15);
    EXPECT_NEAR(player.time(), 0.75f, 1e-4) << "twice as fast from the change on, not before it";
    player.SetSpeed(0.5f);
    world.Step(18);
    EXPECT_NEAR(player.time(), 0.9f, 1e-4);

    // Play resets the time but keeps the speed of 0.5, so the 0.5 s animation needs 60 frames. The
    // check after 59 and 2 more leaves a frame of slack for rounding.
    player.Play(1);
    EXPECT_EQ(player.time(), 0.0f);
    world.Step(59);
    EXPECT_FALSE(player.IsFinished());
    world.Step(2);
    EXPECT_TRUE(player.IsFinished()) << "0.5 s at half speed";
    EXPECT_FLOAT_EQ(player.time(), 0.5f) << "a one-shot holds its last frame";
    EXPECT_FLOAT_EQ(player.normalizedTime(), 1.0f);

    player.SetSpeed(-3.0f);
    player.Restart();
    world.Step(10);
    EXPECT_EQ(player.time(), 0.0f) << "a negative speed stands still";
    player.SetSpeed(std::numeric_limits<float>::quiet_NaN());
    world.Step(10);
    EXPECT_EQ(player.time(), 0.0f);
}

TEST(VertexAnimPlayer, SwitchedOffForAMomentItFallsOutOfStepWithItsTwin) {
    TestWorld world;
    VertexAnimPlayer& steady = MakePlayer(world, "Steady");
    VertexAnimPlayer& paused = MakePlayer(world, "Paused");
    steady.Play(2);
    paused.Play(2);
    paused.SetEnabled(false);
    // These 18 frames move only the steady player, which stays 0.3 s ahead: 48 frames against 30
    // give 0.8 s and 0.5 s.
    world.Step(18);
    EXPECT_EQ(paused.time(), 0.0f) << "a disabled player stands still";
    paused.SetEnabled(true);
    world.Step(30);
    EXPECT_NEAR(steady.time(), 0.8f, 1e-4);
    EXPECT_NEAR(paused.time(), 0.5f, 1e-4);
    EXPECT_EQ(paused.CurrentIndex(), 2) << "enabling again keeps the animation";

    paused.gameObject().SetActive(false);
    // Restart takes effect on an inactive object, but the 12 frames that follow do not count; only
    // the 6 after reactivation do.
    paused.Restart();
    world.Step(12);
    paused.gameObject().SetActive(true);
    EXPECT_EQ(paused.time(), 0.0f) << "restarted while inactive, it starts when active again";
    world.Step(6);
    EXPECT_NEAR(paused.time(), 0.1f, 1e-4);
}

TEST(VertexAnimPlayer, TheDefaultAnimationStartsAtTheFirstEnablingOnly) {
    TestWorld world;
    platform::SceneObject& model = world.Make("Model");
    // Inactive before the component is added, so the first enabling comes after the list and the
    // default are set.
    model.SetActive(false);
    VertexAnimPlayer& player = *model.AddComponent<VertexAnimPlayer>();
    player.animations = {{"Attack", 1.0f, true}, {"Hit", 0.5f, false}, {"Run", 2.0f, true}};
    player.defaultAnimation = 2;
    EXPECT_EQ(player.CurrentIndex(), -1);
    model.SetActive(true);
    EXPECT_EQ(player.CurrentIndex(), 2);
    player.Play(0);
    model.SetActive(false);
    model.SetActive(true);
    EXPECT_EQ(player.CurrentIndex(), 0) << "a pooled model keeps what it last played";

    platform::SceneObject& other = world.Make("Other");
    other.SetActive(false);
    VertexAnimPlayer& outOfRange = *other.AddComponent<VertexAnimPlayer>();
    outOfRange.animations = {{"Idle", 1.0f, true}};
    // The list has one entry, so a default of 4 selects nothing and the index stays -1.
    outOfRange.defaultAnimation = 4;
    other.SetActive(true);
    EXPECT_EQ(outOfRange.CurrentIndex(), -1);
}
