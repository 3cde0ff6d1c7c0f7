/*
 * Runs a particle system in a test world and compares the built list with the system's own state.
 * The helper configures a system without starting it, so a test has to call Play and advance the
 * world before Build finds particles to gather.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/presentation/ParticleSystem.h"
#include "platform/rendering/ParticleList.h"
#include "support/TestWorld.h"

using platform::ParticleList;
using platform::ParticleSystem;
using testsupport::TestWorld;

namespace {

// Ten particles a second for 2 seconds, each living 1 second, so the first half second emits
// without a death.
ParticleSystem& Smoke(TestWorld& world, glm::vec3 at) {
    ParticleSystem& s = world.MakeWith<ParticleSystem>("Smoke");
    s.transform().SetPosition(at);
    s.rateOverTime = 10.0f;
    s.startLifetime = 1.0f;
    s.duration = 2.0f;
    s.shapeRadius = 0.5f;
    return s;
}

}  // namespace

TEST(ParticleList, ShowsTheAliveParticlesOfPlayingSystemsNewestFirstAroundTheirShape) {
    TestWorld world;
    ParticleSystem& smoke = Smoke(world, {5, 0, 0});
    Smoke(world, {-5, 0, 0});  // never played
    smoke.Play();
    world.Advance(0.5);

    ParticleList list;
    list.Build();
    ASSERT_EQ(static_cast<int>(list.items().size()), smoke.ParticleCount());
    // Half a second at 10 a second gives about five particles; asking for four leaves room for how
    // the frames divide the time.
    ASSERT_GE(list.items().size(), 4u);
    // Starting below zero lets the newest particle, of age 0, pass the strict comparison.
    float lastAge = -1.0f;
    for (const platform::Billboard& b : list.items()) {
        EXPECT_GT(b.age, lastAge);
        lastAge = b.age;
        EXPECT_LE(b.age, 1.0f);
        // Inside the shape's sphere, risen by its age.
        EXPECT_LE(glm::length(b.position - glm::vec3(5, b.age, 0)), 0.5f + 1e-4f);
        EXPECT_GT(b.size, 0.0f);
    }
    EXPECT_FLOAT_EQ(list.items()[0].age, 0.0f);

    // The same particle keeps its place from frame to frame.
    const glm::vec3 oldest = list.items().back().position;
    const std::size_t count = list.items().size();
    // The world has not advanced since the first Build, so the same order, position and count must
    // come back.
    list.Build();
    EXPECT_EQ(list.items().back().position, oldest);
    EXPECT_EQ(list.items().size(), count);
}

TEST(ParticleList, ASystemWhoseParticlesHaveDiedShowsNothing) {
    TestWorld world;
    ParticleSystem& smoke = Smoke(world, {0, 0, 0});
    smoke.Play();
    world.Advance(0.5);
    smoke.Stop();
    // 1.5 seconds outlast the 1 second lifetime, even for a particle emitted just before Stop.
    world.Advance(1.5);
    ParticleList list;
    list.Build();
    EXPECT_TRUE(list.items().empty());
}
