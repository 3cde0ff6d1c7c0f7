/*
 * Raises skill-cast events on a test level's bus and checks how pooled enemies answer, then drives
 * a breakable dead body through a burst and back. A cast carries a skill, the skill names an
 * executor type as a string, and an enemy's listener adds that component to its own object and
 * runs it. The executor counts its runs, so its counter shows which enemies heard a cast and how
 * often. Death and respawn matter because a shell and its components outlive a single enemy life.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/DeadExplode.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemySkillListener.h"
#include "enemies/EnemyTestLevel.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflection/TypeBuilder.h"
#include "skills/ActiveSkill.h"
#include "skills/SkillArgument.h"
#include "skills/SkillExcecutor.h"

using Orbek::Managers::Events::EventArgs;
using Orbek::Strondel::EnemyBase;

namespace enemyskilltest {

// The executor name is a plain field, so a test can point the same skill at a type that exists or
// at one that does not.
struct CastSkill : ActiveSkill {
    std::string executor = "EnemyTestExecutor";
    std::string BaseClass() const override { return "CastSkill"; }
    std::string ArgumentClass() const override { return "SkillArgument"; }
    std::string ExecutorClass() const override { return executor; }
    SkillArgument* CreateEffectArgument(platform::SceneObject& caster) override {
        SkillArgument& a = ArgumentOf<SkillArgument>();
        StampArgument(a, caster);
        return &a;
    }
    float GetNextCastTime() override { return 1.0f; }
    float GetDuration() override { return 1.0f; }
};

// The count sits in the component, so two enemies hit by one cast keep separate totals.
struct EnemyTestExecutor : SkillExcecutor {
    int casts = 0;
    void Execute(EventArgs*) override { ++casts; }
};

// Makes the string returned by ExecutorClass resolvable to this component type; without it a cast
// would end like the unknown name in the second test.
STRONDEL_REGISTER(EnemyTestExecutor, "EnemyTestExecutor", platform::TypeKind::Component);

}  // namespace enemyskilltest

using enemyskilltest::CastSkill;
using enemyskilltest::EnemyTestExecutor;

TEST(EnemySkillListener, EveryActiveEnemyRunsTheCastOnItselfAddingTheExecutorOnce) {
    enemytest::EnemyLevel level;
    EnemyBase* a = level.Spawn({4.0f, 0.0f, 0.0f});
    EnemyBase* b = level.Spawn({-4.0f, 0.0f, 0.0f});
    CastSkill skill;
    SkillArgument cast;
    cast.Skill = &skill;
    level.bus->InvokeEvent(EventTypes::OnSkillCas, &cast);
    // The second cast must find the component added by the first: one executor with two casts, not
    // two executors with one each.
    level.bus->InvokeEvent(EventTypes::OnSkillCas, &cast);
    for (EnemyBase* e : {a, b}) {
        ASSERT_EQ(e->gameObject().GetComponents<EnemyTestExecutor>().size(), 1u);
        EXPECT_EQ(e->GetComponent<EnemyTestExecutor>()->casts, 2);
    }

    // Far more than the 100 health of the level's enemy kind, so one hit kills. The shell stops
    // listening, and the third cast moves a from 2 to 3 while b stays at 2.
    b->GetDamageEnemy(1000.0f);
    EXPECT_FALSE(b->GetComponent<EnemySkillListener>()->registered) << "a shell in its pool does not listen";
    level.bus->InvokeEvent(EventTypes::OnSkillCas, &cast);
    EXPECT_EQ(a->GetComponent<EnemyTestExecutor>()->casts, 3);
    EXPECT_EQ(b->GetComponent<EnemyTestExecutor>()->casts, 2);

    // Set comes before activation, the order spawners use. Activation registers the listener
    // again; a registration left over from the first life would make the next cast count twice and
    // give 4 instead of 3.
    b->Set(&level.kind, level.player, {-4.0f, 0.0f, 0.0f});
    b->gameObject().SetActive(true);
    EXPECT_TRUE(b->GetComponent<EnemySkillListener>()->registered);
    level.bus->InvokeEvent(EventTypes::OnSkillCas, &cast);
    EXPECT_EQ(b->GetComponent<EnemyTestExecutor>()->casts, 3) << "registered once again, not twice";
    EXPECT_EQ(b->gameObject().GetComponents<EnemyTestExecutor>().size(), 1u) << "the executor stays for later lives";
}

TEST(EnemySkillListener, AnUnknownExecutorOrAnotherRecordIsIgnored) {
    enemytest::EnemyLevel level;
    EnemyBase* a = level.Spawn({4.0f, 0.0f, 0.0f});
    CastSkill skill;
    skill.executor = "NoSuchExecutor";
    SkillArgument cast;
    cast.Skill = &skill;
    level.bus->InvokeEvent(EventTypes::OnSkillCas, &cast);
    // An argument without a skill and then a null argument: neither may crash the listener or add
    // an executor.
    SkillArgument empty;
    level.bus->InvokeEvent(EventTypes::OnSkillCas, &empty);
    level.bus->InvokeEvent(EventTypes::OnSkillCas, nullptr);
    EXPECT_EQ(a->GetComponent<EnemyTestExecutor>(), nullptr);
    EXPECT_TRUE(level.world->logs().Contains("NoSuchExecutor"));
}

TEST(DeadExplode, PiecesBurstApartAndComeBackToTheirRestPoses) {
    testsupport::TestWorld world;
    platform::SceneObject& dead = world.Make("Dead");
    dead.transform().SetPosition({1.0f, 2.0f, 3.0f});
    auto explode = dead.AddComponent<DeadExplode>();
    for (int i = 0; i < 3; ++i) {
        platform::SceneObject& piece = world.Make("Piece" + std::to_string(i), &dead);
        piece.transform().SetLocalPosition({static_cast<float>(i), 0.5f, 0.0f});
        piece.transform().SetLocalScale(glm::vec3(0.5f));
        explode->colliders.emplace_back(piece.AddComponent<platform::SphereCollider>());
        // Three colliders but only two bodies, so an index into one list is not always valid in
        // the other; piece 2 has no body to throw.
        if (i < 2) explode->bodies.emplace_back(piece.AddComponent<platform::Rigidbody>());
    }
    platform::SceneObject& third = explode->colliders[2]->gameObject();

    explode->doPhysics(true, glm::vec3(0.0f));
    EXPECT_FALSE(dead.activeSelf());
    EXPECT_TRUE(explode->usedBefore);
    for (int i = 0; i < 2; ++i) {
        // Burst pieces must leave the root, because the root is switched off and would hide its
        // children.
        EXPECT_EQ(explode->colliders[i]->transform().parent(), nullptr);
        EXPECT_TRUE(explode->bodies[i]->useGravity);
        EXPECT_LE(glm::length(explode->bodies[i]->velocity), 10.0f);
    }
    EXPECT_EQ(third.transform().parent(), &dead.transform()) << "a piece without a body is left alone";

    dead.SetActive(true);
    // Disturbs one piece's position and the other's scale, so Reset has to restore both from the
    // stored poses: piece 0 to (0, 0.5, 0), piece 1 from scale 3 to 0.5.
    explode->colliders[0]->transform().SetPosition({50.0f, 0.0f, 0.0f});
    explode->colliders[1]->transform().SetLocalScale(glm::vec3(3.0f));
    explode->Reset();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(explode->colliders[i]->transform().parent(), &dead.transform());
        EXPECT_EQ(explode->colliders[i]->transform().localPosition(), glm::vec3(static_cast<float>(i), 0.5f, 0.0f));
        EXPECT_EQ(explode->colliders[i]->transform().localScale(), glm::vec3(0.5f));
        EXPECT_TRUE(explode->bodies[i]->isKinematic);
        EXPECT_FALSE(explode->colliders[i]->enabled());
    }
}
