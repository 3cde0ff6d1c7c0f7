#include <gtest/gtest.h>

#include "hud/WalkHint.h"
#include "support/TestWorld.h"

using Orbek::Strondel::WalkHint;

TEST(WalkHint, GoesOnceThePlayerHasWalkedWhoeverDrivesAndStaysWhileItStands) {
    testsupport::TestWorld world;
    platform::SceneObject& player = world.Make("Player");
    player.SetTag("Player");
    player.transform().SetPosition({3.0f, 0.0f, 5.0f});
    platform::SceneObject& hint = world.Make("Tutorial");
    hint.SetActive(false);
    hint.AddComponent<WalkHint>()->distance = 1.0f;

    // Shown where the player stands: standing or shuffling about keeps it up.
    hint.SetActive(true);
    world.Step(30);
    EXPECT_TRUE(hint.activeSelf());
    player.transform().SetPosition({3.6f, 0.0f, 5.5f});
    world.Step();
    EXPECT_TRUE(hint.activeSelf()) << "under a unit from where the hint appeared";

    // Moved (by touch, a controller or the autopilot: only the position counts).
    player.transform().SetPosition({3.0f, 0.0f, 6.2f});
    world.Step();
    EXPECT_FALSE(hint.activeSelf());

    // Shown again later, it measures from where the player is then.
    hint.SetActive(true);
    world.Step(10);
    EXPECT_TRUE(hint.activeSelf());

    // A hint shown before there is a player waits for one.
    world.engine().DestroyImmediate(player);
    world.Step();
    EXPECT_TRUE(hint.activeSelf());
    platform::SceneObject& next = world.Make("Player");
    next.SetTag("Player");
    next.transform().SetPosition({-10.0f, 0.0f, 0.0f});
    world.Step(5);
    EXPECT_TRUE(hint.activeSelf()) << "the new player's first position is its start";
    next.transform().SetPosition({-10.0f, 0.0f, 2.0f});
    world.Step();
    EXPECT_FALSE(hint.activeSelf());
}
