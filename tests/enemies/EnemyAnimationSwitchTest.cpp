/*
 * Places a player at chosen distances from a spawned enemy and watches the repeated range check
 * turn distance into hits, states and animations. Each test builds its own level, spawns an enemy,
 * moves the player and advances time, then reads the hit count and the enemy's state. Turret mode
 * scales the reach, and the result depends on whether the enemy was enabled before or after the
 * mode began. Since checks run about twice a second, hits are compared as ranges and not as exact
 * numbers.
 */
#include <gtest/gtest.h>

#include "enemies/EnemyAnimationSwitch.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyTestLevel.h"
#include "framework/events/BoolArgs.h"
#include "platform/presentation/VertexAnimPlayer.h"

using Orbek::Managers::Events::BoolArgs;
using Orbek::Strondel::EnemyAnimationSwitch;
using Orbek::Strondel::EnemyBase;
using Orbek::Strondel::EnemyState;

namespace {

// Puts the player `distance` units from the enemy along +X, at the enemy's height.
void PlacePlayer(enemytest::EnemyLevel& level, EnemyBase& enemy, float distance) {
    // The distance is measured once, at the call, and is not kept up if the enemy moves
    // afterwards.
    level.player->transform().SetPosition(enemy.transform().position() + glm::vec3(distance, 0.0f, 0.0f));
}

// Sets the flag before raising the event, so a listener that reads the flag already sees the new
// mode. Enemies enabled later get no event and depend on the flag alone.
void Turret(enemytest::EnemyLevel& level, bool on) {
    BoolArgs args(on);
    level.igm->TurretActive = on;
    level.bus->InvokeEvent(on ? EventTypes::TurretModeActivated : EventTypes::TurretModeDeactivated, &args);
}

}  // namespace

TEST(EnemyAnimationSwitch, DamagesWithinTheAttackRangeAttacksUntilBeyondTheDefaultDistance) {
    enemytest::EnemyLevel level;
    EnemyBase* enemy = level.Spawn({-8.0f, 0.0f, 0.0f});
    PlacePlayer(level, *enemy, 1.9f);
    level.world->Advance(3.0);
    const int near = level.Hits();
    EXPECT_GE(near, 3) << "a hit at about every half second";
    EXPECT_LE(near, 7);
    EXPECT_EQ(enemy->enemyState, EnemyState::Attacking);
    auto* animation = enemy->RawModel->GetComponentInChildren<platform::VertexAnimPlayer>(true);
    EXPECT_EQ(animation->CurrentIndex(), EnemyAnimationSwitch::AttackAnimation);

    PlacePlayer(level, *enemy, 3.0f);
    // Longer than the half second between checks, so one that was already due is over before the
    // count is taken.
    level.world->Advance(0.7);
    const int atThree = level.Hits();
    level.world->Advance(2.0);
    EXPECT_EQ(level.Hits(), atThree) << "no damage beyond the attack range";
    EXPECT_EQ(enemy->enemyState, EnemyState::Attacking) << "it leaves only beyond the default distance";

    // Entering and leaving use different limits: 3.0 is out of reach but keeps the attack state,
    // while 4.5 lies past the limit for leaving it.
    PlacePlayer(level, *enemy, 4.5f);
    level.world->Advance(1.0);
    EXPECT_EQ(enemy->enemyState, EnemyState::Running);
    EXPECT_EQ(animation->CurrentIndex(), EnemyAnimationSwitch::RunAnimation);
}

TEST(EnemyAnimationSwitch, AnEnemyEnabledDuringTurretModeCannotReachThePlayerUntilItEnds) {
    enemytest::EnemyLevel level;
    // Only the flag is set and no event is raised, because the enemy has to pick the mode up when
    // it is enabled. Its multiplier is then 0, and even a player at 0.5 is out of reach.
    level.igm->TurretActive = true;
    EnemyBase* enemy = level.Spawn({-8.0f, 0.0f, 0.0f});
    auto* check = enemy->GetComponent<EnemyAnimationSwitch>();
    EXPECT_FLOAT_EQ(check->attackrangeMultiplier, 0.0f);
    PlacePlayer(level, *enemy, 0.5f);
    level.world->Advance(3.0);
    EXPECT_EQ(level.Hits(), 0);
    EXPECT_EQ(enemy->enemyState, EnemyState::Running);

    Turret(level, false);
    EXPECT_FLOAT_EQ(check->attackrangeMultiplier, 1.0f);
    level.world->Advance(1.0);
    EXPECT_GE(level.Hits(), 1);
    EXPECT_EQ(enemy->enemyState, EnemyState::Attacking);
}

TEST(EnemyAnimationSwitch, AnEnemyAliveWhenTurretModeBeginsReachesThreeAndAHalfTimesItsRange) {
    struct Case {
        float distance;
        bool hits;
    };
    // Divided by the multiplier of 3.5 the distances are about 1.86 and 2.14, so the two cases lie
    // close on either side of the normal range.
    for (const Case c : {Case{6.5f, true}, Case{7.5f, false}}) {
        SCOPED_TRACE(c.distance);
        enemytest::EnemyLevel level;
        EnemyBase* enemy = level.Spawn({-10.0f, 0.0f, 0.0f});
        // The enemy lives through one frame before the mode begins, which makes it a listener of
        // the event and not a late arrival.
        level.world->Step();
        Turret(level, true);
        EXPECT_FLOAT_EQ(enemy->GetComponent<EnemyAnimationSwitch>()->attackrangeMultiplier, 3.5f);
        PlacePlayer(level, *enemy, c.distance);
        level.world->Advance(3.0);
        EXPECT_EQ(level.Hits() > 0, c.hits);
        EXPECT_EQ(enemy->enemyState, c.hits ? EnemyState::Attacking : EnemyState::Running);
    }
}

TEST(EnemyAnimationSwitch, AModelWithoutAnAnimationPlayerStillDamagesAndChangesState) {
    enemytest::EnemyLevel level(false);
    EnemyBase* enemy = level.Spawn({-8.0f, 0.0f, 0.0f});
    PlacePlayer(level, *enemy, 1.0f);
    level.world->Advance(2.0);
    EXPECT_GE(level.Hits(), 2);
    EXPECT_EQ(enemy->enemyState, EnemyState::Attacking);
    EXPECT_EQ(enemy->GetComponent<EnemyAnimationSwitch>()->SSA(), nullptr);
}

TEST(EnemyAnimationSwitch, ATargetWithoutThePlayersHealthIsNotHurt) {
    enemytest::EnemyLevel level;
    platform::SceneObject& crate = level.world->Make("Crate");
    EnemyBase* enemy = level.Spawn({-8.0f, 0.0f, 0.0f}, &crate);
    // The crate stands well within reach, so the missing hits come from its lack of the player's
    // health and not from distance.
    crate.transform().SetPosition(enemy->transform().position() + glm::vec3(0.5f, 0.0f, 0.0f));
    level.world->Advance(2.0);
    EXPECT_EQ(level.Hits(), 0);
    EXPECT_TRUE(enemy->gameObject().activeSelf());
}

TEST(EnemyAnimationSwitch, AShellReusedSoonAfterItsDeathRunsOneCheckLoop) {
    enemytest::EnemyLevel level;
    level.kind.DamageByGameLevel = {10.0f};
    // Every shell of the pool dies and comes back at once, within its pending check's delay.
    std::vector<EnemyBase*> shells;
    // The shells stand in a row at z -6, -2, 2 and 6.
    for (int i = 0; i < 4; ++i) shells.push_back(level.Spawn({-8.0f, 0.0f, -6.0f + 4.0f * i}));
    level.world->Advance(1.0);
    for (EnemyBase* e : shells) e->GetDamageEnemy(1000.0f);
    EnemyBase* again = level.Spawn({-8.0f, 0.0f, 0.0f});
    ASSERT_NE(std::find(shells.begin(), shells.end(), again), shells.end());
    PlacePlayer(level, *again, 1.0f);
    // The first second is left out of the count, so checks still pending from the earlier life do
    // not blur the rate.
    level.world->Advance(1.0);
    const int from = level.Hits();
    level.world->Advance(5.0);
    const int hits = level.Hits() - from;
    // Five seconds at two checks a second give about 10 hits. A second loop left running would
    // give about 20, far above the upper limit.
    EXPECT_GE(hits, 8);
    EXPECT_LE(hits, 13) << "about two hits a second, not four";
}

TEST(EnemyAnimationSwitch, TheHitReactionHoldsTheStateThenRunsAgain) {
    enemytest::EnemyLevel level;
    EnemyBase* enemy = level.Spawn({-8.0f, 0.0f, 0.0f});
    // At 6 units the player is out of reach, so the enemy is not attacking when the hit reaction
    // starts.
    PlacePlayer(level, *enemy, 6.0f);
    level.world->Advance(1.5);  // the check has found its player
    auto* check = enemy->GetComponent<EnemyAnimationSwitch>();
    check->getDamaged(1.0f);
    EXPECT_EQ(enemy->enemyState, EnemyState::Damaged);
    PlacePlayer(level, *enemy, 1.0f);
    level.world->Advance(0.9);
    EXPECT_EQ(enemy->enemyState, EnemyState::Damaged) << "the check changes no state while damaged";
    EXPECT_GE(level.Hits(), 1) << "but still damages the player in range";
    // Moved out of attack range before the reaction ends, so the enemy goes back to running and
    // not straight into an attack. The two advances add up to 1.1 seconds, so the reaction lasts
    // between 0.9 and 1.1.
    PlacePlayer(level, *enemy, 3.0f);
    level.world->Advance(0.2);
    EXPECT_EQ(enemy->enemyState, EnemyState::Running);
}
