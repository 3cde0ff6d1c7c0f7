/*
 * Checks what moves an enemy: pushes, slow-downs and the repeated search for its target. Push and
 * Slow fill the event records, which mostly go out over the level's bus, and the effects are read
 * from EnemyNavMeshMove's fields and from the agent's speed and destination. A push or slow acts
 * inside the call that sends it, so its first effect can be checked before any frame is stepped;
 * Step and Advance then let it fade or run out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/EnemyBase.h"
#include "enemies/EnemyNavMeshMove.h"
#include "enemies/EnemyTestLevel.h"
#include "enemies/PushEventArgument.h"
#include "enemies/SlowDownEventArgument.h"
#include "framework/events/IntArgs.h"
#include "platform/loop/Time.h"
#include "platform/navigation/NavMeshAgent.h"

using Orbek::Strondel::EnemyBase;
using Orbek::Strondel::EnemyNavMeshMove;

namespace {

// Strength is the value at the centre and falls in a straight line to zero at the range. Damp is
// the strength lost per second: the enemy stores it times the frame time, so 3 at 60 frames a
// second takes 0.05 per frame.
PushEventArgument Push(const glm::vec3& center, float strength, float range, float damp = 1.0f, bool direct = false) {
    PushEventArgument push;
    push.center = center;
    push.strength = strength;
    push.range = range;
    push.damp = damp;
    push.isDirect = direct;
    return push;
}

// Strength is the factor put on the speed, not the part taken away: 0.8 leaves a speed of 4 at
// 3.2. The wide default range keeps distance out of the tests that are not about it.
SlowDownEventArgument Slow(const glm::vec3& center, float strength, float duration, float range = 100.0f) {
    SlowDownEventArgument slow;
    slow.center = center;
    slow.strength = strength;
    slow.duration = duration;
    slow.range = range;
    return slow;
}

}  // namespace

TEST(EnemyNavMeshMove, APushLosesStrengthWithDistanceAndStopsAtItsRange) {
    struct Case {
        float distance;
        bool direct;
        bool pushes;
        float strength;  // right after the push, before the routine's first step lowers it
    };
    // At half the range, 8 * (1 - 5 / 10) leaves 4; at 10 the push is already refused. In the
    // direct row the strength of 0 is no measured value: it only selects the last branch below,
    // which checks that the push has ended.
    for (const Case c : {Case{5.0f, false, true, 4.0f}, Case{0.0f, false, true, 8.0f}, Case{10.0f, false, false, 0.0f},
                         Case{12.0f, false, false, 0.0f}, Case{12.0f, true, true, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.distance << (c.direct ? " direct" : ""));
        enemytest::EnemyLevel level;
        EnemyBase* enemy = level.Spawn({6.0f, 0.0f, 6.0f});
        auto* move = enemy->GetComponent<EnemyNavMeshMove>();
        const glm::vec3 at = enemy->transform().position();
        // The centre lies on the enemy's negative x side, so the push has to point along positive
        // x.
        PushEventArgument push = Push(at - glm::vec3(c.distance, 0.0f, 0.0f), 8.0f, 10.0f, 3.0f, c.direct);
        // A direct push skips the range test and is handed to this one enemy, while the bus offers
        // the record to every listener.
        if (c.direct) {
            move->OnEnemyPush(&push);
        } else {
            level.bus->InvokeEvent(EventTypes::OnEnemyPush, &push);
        }
        if (!c.pushes) {
            EXPECT_FLOAT_EQ(move->pushStrength, 0.0f);
            EXPECT_FALSE(move->Pushing);
            continue;
        }
        const float damp = 3.0f * platform::Time::DeltaTime();
        EXPECT_FLOAT_EQ(move->pushDamp, damp);
        if (c.strength > 0.0f) {
            EXPECT_FLOAT_EQ(move->pushStrength, c.strength - damp) << "the routine's first step ran inside the call";
            EXPECT_TRUE(move->Pushing);
            if (c.distance > 0.0f) {
                EXPECT_NEAR(move->pushDirection.x, 1.0f, 1e-5f);
            }
            // The strongest push here, 8 at a loss of 3 per second, is spent in under 2.7 s.
            level.world->Advance(4.0);
            EXPECT_FALSE(move->Pushing) << "the strength is spent";
            if (c.distance > 0.0f) {
                EXPECT_GT(enemy->transform().position().x, at.x + 1.0f) << "pushed away from the centre";
            } else {
                EXPECT_NEAR(enemy->transform().position().x, at.x, 1e-3f) << "no direction at the centre";
            }
        } else {
            EXPECT_FALSE(move->Pushing) << "a direct push beyond its range ends on its first frame";
            EXPECT_EQ(move->RunningRoutineCount(), 0u);
        }
    }
}

TEST(EnemyNavMeshMove, ASecondPushReplacesTheFirstWithoutASecondRoutine) {
    enemytest::EnemyLevel level;
    EnemyBase* enemy = level.Spawn({6.0f, 0.0f, 0.0f});
    auto* move = enemy->GetComponent<EnemyNavMeshMove>();
    const glm::vec3 at = enemy->transform().position();
    PushEventArgument first = Push(at - glm::vec3(5.0f, 0.0f, 0.0f), 8.0f, 10.0f, 1.0f);
    level.bus->InvokeEvent(EventTypes::OnEnemyPush, &first);
    ASSERT_EQ(move->RunningRoutineCount(), 1u);
    level.world->Step(3);
    const glm::vec3 now = enemy->transform().position();
    // Placed 2 units from where the enemy is now, since the first push has already moved it for
    // three frames.
    PushEventArgument second = Push(now + glm::vec3(0.0f, 0.0f, 2.0f), 6.0f, 4.0f, 2.0f);
    level.bus->InvokeEvent(EventTypes::OnEnemyPush, &second);
    EXPECT_EQ(move->RunningRoutineCount(), 1u);
    // Nothing has been taken off the 3 yet, unlike after a first push: the call only replaces the
    // values, and the routine already running uses them from its next step.
    EXPECT_FLOAT_EQ(move->pushStrength, 6.0f * (1.0f - 2.0f / 4.0f));
    EXPECT_NEAR(move->pushDirection.z, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(move->pushDamp, 2.0f * platform::Time::DeltaTime());
}

// The centre is 1 unit away, well inside the range, so only the faulty value can be the reason for
// ignoring the record. With no damp the strength would never run out, and the push would never
// end.
TEST(EnemyNavMeshMove, PushesThatFailTheirTestsOrComeWithAnotherRecordAreIgnored) {
    enemytest::EnemyLevel level;
    EnemyBase* enemy = level.Spawn({6.0f, 0.0f, 0.0f});
    auto* move = enemy->GetComponent<EnemyNavMeshMove>();
    const glm::vec3 near = enemy->transform().position() - glm::vec3(1.0f, 0.0f, 0.0f);
    PushEventArgument noStrength = Push(near, 0.0f, 10.0f);
    PushEventArgument noDamp = Push(near, 8.0f, 10.0f, 0.0f);
    Orbek::Managers::Events::IntArgs other(3);
    level.bus->InvokeEvent(EventTypes::OnEnemyPush, &noStrength);
    level.bus->InvokeEvent(EventTypes::OnEnemyPush, &noDamp);
    level.bus->InvokeEvent(EventTypes::OnEnemyPush, &other);
    level.bus->InvokeEvent(EventTypes::OnEnemyPush, nullptr);
    EXPECT_FALSE(move->Pushing);
    EXPECT_FLOAT_EQ(move->pushStrength, 0.0f);
}

TEST(EnemyNavMeshMove, ADeathDuringAPushLeavesTheNextLifePushable) {
    enemytest::EnemyLevel level;
    EnemyBase* enemy = level.Spawn({6.0f, 0.0f, 0.0f});
    auto* move = enemy->GetComponent<EnemyNavMeshMove>();
    PushEventArgument push = Push(enemy->transform().position() - glm::vec3(1.0f, 0.0f, 0.0f), 8.0f, 10.0f, 1.0f);
    level.bus->InvokeEvent(EventTypes::OnEnemyPush, &push);
    // Puts the shell away in the middle of the push. A Pushing flag left standing could make the
    // next push look like a replacement, with no routine there to carry it out.
    level.bus->InvokeEvent(EventTypes::LevelRestart, nullptr);
    EXPECT_FALSE(move->Pushing);
    enemy->Set(&level.kind, level.player, {6.0f, 0.0f, 0.0f});
    enemy->gameObject().SetActive(true);
    // The record is used a second time, so its centre has to follow the place where the shell now
    // stands.
    push.center = enemy->transform().position() - glm::vec3(1.0f, 0.0f, 0.0f);
    level.bus->InvokeEvent(EventTypes::OnEnemyPush, &push);
    EXPECT_TRUE(move->Pushing);
    EXPECT_EQ(move->RunningRoutineCount(), 1u);
}

// The first slow would end at 3 s; the second comes at 1 s and ends at 4 s. The speed is therefore
// still 3.2 at 3.5 s and back to 4 at 4.1 s.
TEST(EnemyNavMeshMove, SlowsScaleTheSpeedDoNotStackAndRestoreAfterTheLatestOnesDuration) {
    enemytest::EnemyLevel level;
    level.kind.SpeedByGameLevel = {4.0f};
    EnemyBase* enemy = level.Spawn({6.0f, 0.0f, 0.0f});
    auto* agent = enemy->GetComponent<platform::NavMeshAgent>();
    ASSERT_FLOAT_EQ(agent->speed, 4.0f);

    SlowDownEventArgument half = Slow(enemy->transform().position(), 0.5f, 3.0f);
    level.bus->InvokeEvent(EventTypes::OnEnemySlow, &half);
    EXPECT_FLOAT_EQ(agent->speed, 2.0f);
    level.world->Advance(1.0);
    SlowDownEventArgument more = Slow(enemy->transform().position(), 0.8f, 3.0f);
    level.bus->InvokeEvent(EventTypes::OnEnemySlow, &more);
    // Worked out from the full speed of 4. Stacked on the first slow it would be 0.5 * 0.8 * 4 =
    // 1.6. The later slow wins even though it is the weaker one.
    EXPECT_FLOAT_EQ(agent->speed, 0.8f * 4.0f);
    level.world->Advance(2.5);
    EXPECT_FLOAT_EQ(agent->speed, 0.8f * 4.0f) << "the first slow's timer was cancelled";
    level.world->Advance(0.6);
    EXPECT_FLOAT_EQ(agent->speed, 4.0f);
    // -1 means that no restore timer is pending.
    EXPECT_EQ(enemy->GetComponent<EnemyNavMeshMove>()->delayer, -1);
}

TEST(EnemyNavMeshMove, SlowsOutOfRangeWithoutStrengthOrOfAnotherKindAreIgnored) {
    enemytest::EnemyLevel level;
    level.kind.SpeedByGameLevel = {4.0f};
    EnemyBase* enemy = level.Spawn({6.0f, 0.0f, 0.0f});
    auto* agent = enemy->GetComponent<platform::NavMeshAgent>();
    const glm::vec3 at = enemy->transform().position();
    // The distance equals the range of 3, so the edge itself is already outside.
    SlowDownEventArgument far = Slow(at + glm::vec3(3.0f, 0.0f, 0.0f), 0.5f, 3.0f, 3.0f);
    // As a factor, 0 would stop the enemy altogether, but it counts as no slow at all.
    SlowDownEventArgument none = Slow(at, 0.0f, 3.0f);
    Orbek::Managers::Events::IntArgs other(1);
    level.bus->InvokeEvent(EventTypes::OnEnemySlow, &far);
    level.bus->InvokeEvent(EventTypes::OnEnemySlow, &none);
    level.bus->InvokeEvent(EventTypes::OnEnemySlow, &other);
    EXPECT_FLOAT_EQ(agent->speed, 4.0f);
}

TEST(EnemyNavMeshMove, AnEnemyWhoseTargetIsDestroyedRetargetsTheLevelsPlayer) {
    enemytest::EnemyLevel level;
    EnemyBase* enemy = level.Spawn({6.0f, 0.0f, 0.0f});
    auto* move = enemy->GetComponent<EnemyNavMeshMove>();
    EXPECT_EQ(move->activeEnemy.Get(), level.player);
    platform::SceneObject& decoy = level.world->Make("Decoy");
    move->PlayerBase = &decoy;
    // Setting PlayerBase alone changes nothing at once: the enemy takes it up at its next
    // re-target, at most 1.2 s away, which 1.3 s covers.
    level.world->Advance(1.3);
    EXPECT_EQ(move->activeEnemy.Get(), &decoy);
    level.world->engine().DestroyImmediate(decoy);
    level.world->Advance(1.3);
    EXPECT_EQ(move->activeEnemy.Get(), level.player);
}

TEST(EnemyNavMeshMove, AnEnemyChasesItsTarget) {
    enemytest::EnemyLevel level;
    level.kind.SpeedByGameLevel = {4.0f};
    EnemyBase* enemy = level.Spawn({10.0f, 0.0f, 0.0f});
    level.world->Advance(2.0);
    // At a speed of 4 the enemy could cover 8 units in 2 s. Asking for just over 4 leaves room for
    // getting up to speed.
    EXPECT_LT(enemy->transform().position().x, 6.0f);
}

// An enemy looks for its target again 0.9 to 1.2 s after the last time, and twice as often once a
// push has ended (the push's end starts a second round beside the first); a shell that goes back
// to its pool stops re-targeting.
TEST(EnemyNavMeshMove, RetargetsEveryNineTenthsToOnePointTwoSecondsAndTwiceAsOftenAfterAPush) {
    enemytest::EnemyLevel level;
    EnemyBase* enemy = level.Spawn({8.0f, 0.0f, 0.0f});
    auto* agent = enemy->GetComponent<platform::NavMeshAgent>();
    auto* move = enemy->GetComponent<EnemyNavMeshMove>();
    ASSERT_NE(agent, nullptr);
    // The player walks a circle, so every re-target sets a new destination.
    std::vector<double> retargets;
    glm::vec3 last = agent->destination();
    auto run = [&](double seconds) {
        // The cast cuts off decimals, so adding 0.5 rounds to the nearest frame: 8 s gives 480
        // frames.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            const double t = platform::Time::GameTimePrecise();
            level.player->transform().SetPosition(
                {2.0f * std::cos(static_cast<float>(t)), 0.0f, 2.0f * std::sin(static_cast<float>(t))});
            level.world->Step();
            // A re-target is seen only as a changed destination after a whole frame, so the times
            // noted are exact to one frame.
            if (agent->destination() != last) {
                last = agent->destination();
                retargets.push_back(platform::Time::GameTimePrecise());
            }
        }
    };
    run(8.0);
    // Even at the longest gap of 1.2 s, six re-targets fit into 8 s.
    ASSERT_GE(retargets.size(), 6u);
    for (std::size_t i = 1; i < retargets.size(); ++i) {
        const double gap = retargets[i] - retargets[i - 1];
        EXPECT_GE(gap, 0.9 - 1e-6) << "re-target " << i;
        // One frame is allowed on top of the 1.2 s, because a wait that ends between two frames is
        // noticed at the later one.
        EXPECT_LE(gap, 1.2 + 1.0 / 60.0 + 1e-6) << "re-target " << i;
    }
    const std::size_t alone = retargets.size();

    // One unit away, the strength is 2 * (1 - 1 / 5) = 1.6, and a damp of 30 takes 0.5 per frame,
    // so the push is over within a few frames.
    PushEventArgument push = Push(enemy->transform().position() + glm::vec3(1, 0, 0), 2.0f, 5.0f, 30.0f);
    level.bus->InvokeEvent(EventTypes::OnEnemyPush, &push);
    run(0.5);  // the push fades and the chase starts again
    ASSERT_FALSE(move->Pushing);
    retargets.clear();
    run(8.0);
    // With 7 re-targets before the push, 11 to 17 are accepted now. The earlier assert of at least
    // 6 also keeps this unsigned subtraction from wrapping below zero.
    EXPECT_GE(retargets.size(), 2 * alone - 3) << "two rounds of re-targets";
    EXPECT_LE(retargets.size(), 2 * alone + 3);

    enemy->gameObject().SetActive(false);
    level.world->Step();
    // Read again after the shell is switched off, so that a change caused by the switching itself
    // is not counted.
    last = agent->destination();
    retargets.clear();
    // 3 s would hold at least two re-targets, were a round still running.
    run(3.0);
    EXPECT_TRUE(retargets.empty()) << "an inactive shell does not re-target";
}
