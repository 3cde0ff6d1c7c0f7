#include <gtest/gtest.h>

#include <vector>

#include "skills/CircularDirectDamageApplier.h"
#include "skills/CircularDirectDamageArgument.h"
#include "skills/DetectorArgument.h"
#include "skills/DetectorListener.h"
#include "skills/SkillTestLevel.h"

using Orbek::Strondel::EnemyBase;

TEST(CircularDirectDamageApplier, DamagesOnlyWhatIsStrictlyInsideTheCircleOncePerRaise) {
    skilltest::SkillLevel level;
    // Radius 3 from (0, 0, 0): 2.99 along x is inside, 3.0 along z and 2.2 / 2.2 / 0 (3.11) are
    // not; the height counts.
    EnemyBase* inside = level.Spawn({2.99f, 0.0f, 0.0f});
    EnemyBase* onEdge = level.Spawn({0.0f, 0.0f, 3.0f});
    EnemyBase* diagonal = level.Spawn({2.2f, 0.0f, 2.2f});
    EnemyBase* above = level.Spawn({0.0f, 0.0f, 0.0f});
    above->transform().SetPosition({0.0f, 3.5f, 0.0f});

    CircularDirectDamageArgument hit(7.0f, 3.0f, glm::vec3(0.0f));
    level.bus->InvokeEvent(EventTypes::DirectDamage, &hit);
    EXPECT_FLOAT_EQ(inside->GetTotalDamageTaken(), 7.0f);
    EXPECT_FLOAT_EQ(onEdge->GetTotalDamageTaken(), 0.0f);
    EXPECT_FLOAT_EQ(diagonal->GetTotalDamageTaken(), 0.0f);
    EXPECT_FLOAT_EQ(above->GetTotalDamageTaken(), 0.0f);

    // Disabled while registered, then enabled again: still one answer per raise.
    inside->gameObject().SetActive(false);
    level.bus->InvokeEvent(EventTypes::DirectDamage, &hit);
    EXPECT_FLOAT_EQ(inside->GetTotalDamageTaken(), 7.0f) << "an enemy in its pool takes nothing";
    inside->gameObject().SetActive(true);
    const float before = inside->GetTotalDamageTaken();
    hit.set(2.0f, 3.0f, glm::vec3(0.0f));
    level.bus->InvokeEvent(EventTypes::DirectDamage, &hit);
    EXPECT_FLOAT_EQ(inside->GetTotalDamageTaken(), before + 2.0f) << "answers once, not twice";

    // A record of another kind, or none, is not an area hit.
    DetectorArgument query;
    level.bus->InvokeEvent(EventTypes::DirectDamage, &query);
    level.bus->InvokeEvent(EventTypes::DirectDamage, nullptr);
    EXPECT_FLOAT_EQ(inside->GetTotalDamageTaken(), before + 2.0f);
}

TEST(DetectorListener, AnswersInRegistrationOrderBeforeTheRaiseReturns) {
    skilltest::SkillLevel level;
    EnemyBase* a = level.Spawn({1.0f, 0.0f, 0.0f});
    EnemyBase* b = level.Spawn({-2.0f, 0.0f, 0.0f});
    EnemyBase* c = level.Spawn({0.0f, 0.0f, 2.99f});
    level.Spawn({0.0f, 0.0f, 3.0f});  // at the radius: not reported
    level.Spawn({10.0f, 0.0f, 0.0f});

    platform::SceneObject& mine = level.world->Make("Mine");
    std::vector<platform::ObjectId> answers;
    DetectorArgument query(
        mine.transform(), [&answers](platform::SceneObject& found) { answers.push_back(found.Id()); }, 3.0f);
    level.bus->InvokeEvent(EventTypes::MineDetectorSignal, &query);
    EXPECT_EQ(answers,
              (std::vector<platform::ObjectId>{a->gameObject().Id(), b->gameObject().Id(), c->gameObject().Id()}));

    // Re-enabled listeners answer once; a query refilled at a new centre finds the new neighbours.
    b->gameObject().SetActive(false);
    b->gameObject().SetActive(true);
    answers.clear();
    mine.transform().SetPosition({10.0f, 0.0f, 0.5f});
    query.set(mine.transform(), query.back, 1.0f);
    level.bus->InvokeEvent(EventTypes::MineDetectorSignal, &query);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(query.ToString(), "Range:1 -  Center : (10.00, 0.00, 0.50)");
}
