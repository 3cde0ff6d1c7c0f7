#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/EnemySkillListener.h"
#include "platform/base/Math.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/reflection/TypeBuilder.h"
#include "skills/AOECircularDOTEventArgs.h"
#include "skills/AOECircularDOTExecutor.h"
#include "skills/AOECircularEventArgs.h"
#include "skills/AOECircularExecutor.h"
#include "skills/AttackSkillAOECircular.h"
#include "skills/AttackSkillAOECircularDOT.h"
#include "skills/SkillTestLevel.h"

namespace areatest {

// Something with a life and a push that records what reached it.
struct Target : platform::Behaviour, ILife, IPushable {
    float damage = 0.0f;
    int hits = 0;
    std::vector<PushEventArgument> pushes;
    void RegisterOnLifeChange(OnLifeChange) override {}
    void Setup() override {}
    void GetDamage(float d) override {
        damage += d;
        ++hits;
    }
    float GetTotalDamageTaken() override { return damage; }
    float GetHealt() override { return 100.0f - damage; }
    float GetHealtPercent() override { return GetHealt() / 100.0f; }
    void SetHealt(float) override {}
    void Heal(float) override {}
    bool IsDead() override { return false; }
    void Die() override {}
    void OnEnemyPush(Orbek::Managers::Events::EventArgs* arg) override {
        if (auto* p = dynamic_cast<PushEventArgument*>(arg)) pushes.push_back(*p);
    }
};
STRONDEL_REGISTER(Target, "AreaTestTarget", platform::TypeKind::Component);

// A world with a caster at the origin facing +z and skills whose numbers do not grow with level.
struct Area {
    testsupport::TestWorld world;
    GameParameters params;
    Property range, angle, cool, duration;
    AttackSkillAOECircular single;
    AttackSkillAOECircularDOT dot;
    platform::SceneObject* caster = nullptr;

    Area(float r = 5.0f, float a = 360.0f) {
        caster = &world.Make("Caster");
        params.PlayerInstance = caster;
        Set(range, r);
        Set(angle, a);
        Set(cool, 2.0f);
        Set(duration, 1.0f);
        for (ActiveSkill* s : {static_cast<ActiveSkill*>(&single), static_cast<ActiveSkill*>(&dot)}) {
            s->name = "AREA";
            s->valueCurve = platform::AnimationCurve::Constant(1.0f);
            s->minValue = s->maxValue = 10.0f;
            s->EffectingLayer.value = 1u << 8;
        }
        single.Range = dot.Range = &range;
        single.Angle = dot.Angle = &angle;
        single.CoolDown = dot.CoolDown = &cool;
        dot.Duration = &duration;
    }
    static void Set(Property& p, float v) {
        p.valueCurve = platform::AnimationCurve::Constant(1.0f);
        p.minValue = p.maxValue = v;
    }
    Target& TargetAt(const glm::vec3& position, int layer = 8) {
        platform::SceneObject& o = world.Make("Target");
        o.SetLayer(layer);
        o.transform().SetPosition(position);
        return *o.AddComponent<Target>();
    }
    void CastSingle(Target& t) {
        auto executor = t.gameObject().GetComponent<AOECircularExecutor>();
        if (!executor) executor = &*t.gameObject().AddComponent<AOECircularExecutor>();
        executor->Execute(single.CreateEffectArgument(*caster));
    }
    void CastDot(Target& t) {
        auto executor = t.gameObject().GetComponent<AOECircularDOTExecutor>();
        if (!executor) executor = &*t.gameObject().AddComponent<AOECircularDOTExecutor>();
        executor->Execute(dot.CreateEffectArgument(*caster));
    }
};

// A point at `distance` from the origin, `degrees` off +z towards +x, lifted by `height` (the
// distance then counts the height).
glm::vec3 At(float distance, float degrees, float height = 0.0f) {
    const float flat = std::sqrt(std::max(0.0f, distance * distance - height * height));
    const float r = glm::radians(degrees);
    return {flat * std::sin(r), height, flat * std::cos(r)};
}

}  // namespace areatest

using areatest::Area;
using areatest::At;
using areatest::Target;

TEST(AOECircularExecutor, RangeIsStrictlyInsideIn3DAndTheSectorIsCentredOnTheCastersForward) {
    struct Case {
        float range, angle, distance, degrees, height;
        bool hit;
    };
    const Case cases[] = {
        {5.0f, 360.0f, 4.99f, 0.0f, 0.0f, true},  {5.0f, 360.0f, 5.0f, 0.0f, 0.0f, false},
        {5.0f, 360.0f, 5.01f, 0.0f, 0.0f, false}, {5.0f, 360.0f, 4.99f, 0.0f, 3.0f, true},
        {5.0f, 360.0f, 5.0f, 0.0f, 3.0f, false},  {5.0f, 360.0f, 4.0f, 180.0f, 0.0f, true},
        {5.0f, 0.0f, 4.0f, 170.0f, 0.0f, true},   {5.0f, 720.0f, 4.0f, -120.0f, 0.0f, true},
        {5.0f, 90.0f, 4.0f, 44.0f, 0.0f, true},   {5.0f, 90.0f, 4.0f, 46.0f, 0.0f, false},
        {5.0f, 90.0f, 4.0f, -44.0f, 0.0f, true},  {5.0f, 90.0f, 4.0f, -46.0f, 0.0f, false},
        {5.0f, 400.0f, 4.0f, 179.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        Area area(c.range, c.angle);
        Target& t = area.TargetAt(At(c.distance, c.degrees, c.height));
        area.CastSingle(t);
        EXPECT_EQ(t.hits, c.hit ? 1 : 0) << "range " << c.range << " angle " << c.angle << " at " << c.distance << " / "
                                         << c.degrees << " deg / height " << c.height;
    }
}

TEST(AOECircularExecutor, HeightCountsInTheAngleToo) {
    // 3 up and 3 ahead is 45 degrees off the forward in 3D: inside 91, outside 89.
    for (float angle : {91.0f, 89.0f}) {
        Area area(10.0f, angle);
        Target& t = area.TargetAt({0.0f, 3.0f, 3.0f});
        area.CastSingle(t);
        EXPECT_EQ(t.hits, angle > 90.0f ? 1 : 0) << angle;
    }
}

TEST(AOECircularExecutor, OnlyTheMasksLayersAreHitAndThePushFollowsTheStrength) {
    Area area;
    Target& onMask = area.TargetAt({0.0f, 0.0f, 2.0f}, 8);
    Target& offMask = area.TargetAt({0.0f, 0.0f, 2.0f}, 9);
    area.single.ExplosionStrength = 4.0f;
    area.caster->transform().SetPosition({0.0f, 0.0f, 0.5f});
    for (Target* t : {&onMask, &offMask}) area.CastSingle(*t);
    EXPECT_FLOAT_EQ(onMask.damage, 10.0f);
    EXPECT_EQ(offMask.hits, 0);
    EXPECT_EQ(offMask.pushes.size(), 0u);
    ASSERT_EQ(onMask.pushes.size(), 1u);
    EXPECT_FLOAT_EQ(onMask.pushes[0].strength, 4.0f);
    EXPECT_FLOAT_EQ(onMask.pushes[0].damp, 2.0f);
    EXPECT_FLOAT_EQ(onMask.pushes[0].range, 5.0f);
    EXPECT_TRUE(onMask.pushes[0].isDirect);
    EXPECT_EQ(onMask.pushes[0].center, glm::vec3(0.0f, 0.0f, 0.5f)) << "from the player";

    area.single.ExplosionStrength = 0.0f;
    area.CastSingle(onMask);
    EXPECT_EQ(onMask.pushes.size(), 1u) << "strength 0 never pushes";
    EXPECT_EQ(onMask.hits, 2);
}

TEST(AOECircularExecutor, ADelayedHitLandsLaterWithTheDamageOfTheRecordThen) {
    Area area;
    Target& t = area.TargetAt({0.0f, 0.0f, 2.0f});
    area.single.SkillHitDelay = 0.0f;
    area.CastSingle(t);
    EXPECT_EQ(t.hits, 1) << "without a delay the hit lands in the cast";
    t.hits = 0;
    t.damage = 0.0f;
    area.single.SkillHitDelay = 0.5f;
    area.CastSingle(t);
    area.world.Advance(0.3);
    EXPECT_EQ(t.hits, 0);
    area.single.minValue = area.single.maxValue = 25.0f;
    area.single.CreateEffectArgument(*area.caster);  // a cast in between refills the shared record
    area.world.Advance(0.3);
    EXPECT_FLOAT_EQ(t.damage, 25.0f);

    // The shell destroyed before its hit lands: nothing runs.
    area.CastSingle(t);
    area.world.engine().Destroy(t.gameObject());
    area.world.Advance(1.0);
    EXPECT_FALSE(area.world.logs().Contains("error"));
}

TEST(AOECircularDOTExecutor, TicksEveryIntervalForTheDurationAndThenStopsTheEffect) {
    Area area;
    platform::SceneObject& fx = area.world.Make("Stream");
    auto stream = fx.AddComponent<platform::ParticleSystem>();
    stream->Play();
    area.dot.AttackFX = stream.Get();
    Target& t = area.TargetAt({0.0f, 0.0f, 2.0f});
    Target& outside = area.TargetAt({0.0f, 0.0f, 7.0f});
    area.CastDot(t);
    area.CastDot(outside);
    EXPECT_EQ(t.hits, 1) << "the first tick is at the cast";
    area.world.Advance(2.0);
    EXPECT_TRUE(t.hits == 5 || t.hits == 6) << t.hits;
    EXPECT_EQ(outside.hits, 0);
    EXPECT_FALSE(stream->isEmitting());
    EXPECT_EQ(area.world.logs().Count("arrived!"), static_cast<std::size_t>(t.hits))
        << "one line per tick and enemy hit";
}

TEST(AOECircularDOTExecutor, AnEnemyLeavingTheAreaIsNotHitButTheTicksGoOn) {
    Area area;
    Target& t = area.TargetAt({0.0f, 0.0f, 2.0f});
    area.CastDot(t);
    area.world.Advance(0.25);
    const int before = t.hits;
    t.transform().SetPosition({0.0f, 0.0f, 9.0f});
    area.world.Advance(0.3);
    EXPECT_EQ(t.hits, before);
    t.transform().SetPosition({0.0f, 0.0f, 1.0f});
    area.world.Advance(0.3);
    EXPECT_GT(t.hits, before);
}

TEST(AOECircularDOTExecutor, AChainWhoseCasterIsGoneEndsQuietlyAndAZeroIntervalCannotRecurse) {
    Area area;
    area.dot.interval = 0.0f;
    Target& t = area.TargetAt({0.0f, 0.0f, 2.0f});
    area.CastDot(t);  // would recurse without end inside this call with a literal zero delay
    EXPECT_EQ(t.hits, 1);
    area.world.Step(6);
    EXPECT_GE(t.hits, 3) << "the ticks go on, at most one a frame";
    EXPECT_LE(t.hits, 7);

    area.world.engine().Destroy(*area.caster);
    area.world.Step(2);
    const int after = t.hits;
    area.world.Advance(2.0);
    EXPECT_EQ(t.hits, after);
    EXPECT_FALSE(area.world.logs().Contains("error"));
}

TEST(AreaSkills, RecordsCarryTheLevelsValuesAndPrintThemselves) {
    Area area(3.0f, 90.0f);
    auto* single = dynamic_cast<AOECircularEventArgs*>(area.single.CreateEffectArgument(*area.caster));
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->ToString(), "AREA\n damage:10\n range:3\n angle:90\n Cooldown2");
    EXPECT_FLOAT_EQ(area.single.GetDuration(), 1.0f);
    EXPECT_FLOAT_EQ(area.single.GetNextCastTime(), 2.0f);
    auto* dot = dynamic_cast<AOECircularDOTEventArgs*>(area.dot.CreateEffectArgument(*area.caster));
    ASSERT_NE(dot, nullptr);
    EXPECT_FLOAT_EQ(dot->duration, 1.0f);
    EXPECT_FLOAT_EQ(area.dot.GetDuration(), 1.0f);
    EXPECT_EQ(area.single.ExecutorClass(), "AOECircularExecutor");
    EXPECT_EQ(area.dot.ExecutorClass(), "AOECircularDOTExecutor");
}

TEST(AreaSkills, ABroadcastCastKillsTheEnemiesInsideAndSparesTheRest) {
    skilltest::SkillLevel level;
    Orbek::Strondel::EnemyBase* near = level.Spawn({2.0f, 0.0f, 0.0f});
    Orbek::Strondel::EnemyBase* far = level.Spawn({9.0f, 0.0f, 0.0f});
    Property range, angle, cool;
    Area::Set(range, 4.0f);
    Area::Set(angle, 0.0f);
    Area::Set(cool, 1.0f);
    AttackSkillAOECircular nova;
    nova.name = "NOVA";
    nova.valueCurve = platform::AnimationCurve::Constant(1.0f);
    nova.minValue = nova.maxValue = 60.0f;
    nova.EffectingLayer.value = 1u << 8;
    nova.Range = &range;
    nova.Angle = &angle;
    nova.CoolDown = &cool;
    for (int i = 0; i < 2; ++i)
        level.bus->InvokeEvent(EventTypes::OnSkillCas, nova.CreateEffectArgument(*level.player));
    level.world->Step();
    EXPECT_FALSE(near->gameObject().activeSelf()) << "120 damage kills a 100-health enemy";
    EXPECT_TRUE(far->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(far->GetTotalDamageTaken(), 0.0f);
}
