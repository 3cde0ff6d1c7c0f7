/*
 * Checks the wagon's side gun, the turret placed from a pool and the area turret in a stepped
 * weapon level with spawned enemies. A side gun repeats one cycle: scan, average the enemies
 * found, turn, shoot, wait, scan again. At rate r the turn takes 0.5 / r and the wait 1 / r, and
 * the minimum shot counts below come from that. Shots are read from outside, through bullets
 * missing from the pool or through the play counts of the muzzle flashes.
 */
#include <gtest/gtest.h>

#include "cameras/VcamController.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/ParticleSystem.h"
#include "skills/IncrementingProperty.h"
#include "train/WagonController.h"
#include "weapons/AreaTurret.h"
#include "weapons/CannonBall.h"
#include "weapons/Turret.h"
#include "weapons/WeaponTestLevel.h"

using weapontest::Record;
using weapontest::SpawnSkill;
using weapontest::WeaponLevel;

namespace {

// Counts the bullets handed out, with their times.
struct Shots {
    std::vector<float> times;
    std::size_t taken = 0;
};

// Builds a gun with two barrels on each model. The turret keeps a pointer to `rate` in this
// struct, so a SideGun must not be copied or moved while its turret is in use.
struct SideGun {
    IncrementingProperty rate;
    Turret* turret = nullptr;
    std::vector<NuzzleHolder*> models;

    SideGun(WeaponLevel& level, const glm::vec3& at, float shotsPerSecond, int modelCount = 2) {
        rate.valueCurve = platform::AnimationCurve::Constant(1.0f);
        // Equal bounds keep the rate the same at every level. Zero is a legal argument and gives a
        // gun without a usable rate.
        rate.minValue = rate.maxValue = shotsPerSecond;
        platform::SceneObject& o = level.world->Make("SideGun");
        o.transform().SetPosition(at);
        for (int m = 0; m < modelCount; ++m) {
            platform::SceneObject& model = level.world->Make("Model" + std::to_string(m), &o);
            auto holder = model.AddComponent<NuzzleHolder>();
            for (int b = 0; b < 2; ++b) {
                platform::SceneObject& barrel = level.world->Make("Barrel", &model);
                platform::SceneObject& muzzle = level.world->Make("Muzzle", &barrel);
                holder->Nuzzles.emplace_back(*muzzle.AddComponent<platform::ParticleSystem>());
            }
            models.push_back(&*holder);
        }
        turret = &*o.AddComponent<Turret>();
        turret->TurretPassive = &rate;
        // The list order is the level that shows each model, and `models` keeps the same order for
        // the tests to compare against.
        for (auto* m : models) turret->Models.emplace_back(*m);
    }
};

// Relies on the fixture's pool holding two bullets: with one queued, one is out. The result is
// unsigned, so the queue must not hold more than two.
std::size_t BulletsOut(WeaponLevel& level) { return 2 - level.pools->QueuedCount(PoolID::AutoBullet); }

}  // namespace

// Two enemies at x = 0 and x = 4 give the mean (2, 0, 0). The gun stands at (2, 0, 2), so facing
// that point means looking along -z.
TEST(Turret, AimsAtTheMeanOfTheEnemiesItFindsAndFiresAtItsRate) {
    WeaponLevel level(weapontest::Templates{{"AutoBullet", R"({"name": "Bullet", "active": false, "components": [
        {"type": "PoolElement", "fields": {"autodisable": true, "cd": 0.1}}]})"}});
    level.Spawn({0.0f, 0.0f, 0.0f});
    level.Spawn({4.0f, 0.0f, 0.0f});
    SideGun gun(level, {2.0f, 0.0f, 2.0f}, 2.0f);
    // Both are set before the first step, as the gun is meant to be armed and manned at its first
    // scan.
    gun.turret->Activate = true;
    gun.turret->Pilot = gun.turret->gameObject().AddComponent<platform::Animator>();
    level.world->Step();  // its start: the first scan

    std::vector<float> shots;
    std::vector<int> barrels;
    std::size_t out = 0;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        level.world->Step();
        const std::size_t now = BulletsOut(level);
        // A rise in the number of bullets out marks a shot. This works because a bullet returns
        // after 0.1 s, well inside the 0.75 s between shots, so the count falls back to zero
        // before each new one.
        if (now > out) {
            shots.push_back(WeaponLevel::Now());
            barrels.push_back(gun.turret->counter);
        }
        out = now;
    }
    EXPECT_NEAR(gun.turret->targetMedium.x, 2.0f, 1e-4f);
    EXPECT_NEAR(gun.turret->targetMedium.z, 0.0f, 1e-4f);
    const glm::vec3 facing = gun.turret->transform().forward();
    EXPECT_NEAR(facing.x, 0.0f, 1e-3f);
    EXPECT_LT(facing.z, -0.99f) << "turned to face (2, 0, 0)";
    // A turn of 0.5 / r and a rescan 1 / r after each shot: one shot every 0.75 s at r = 2.
    ASSERT_GE(shots.size(), 4u);
    for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 0.75f, 0.05f);
    for (std::size_t i = 1; i < barrels.size(); ++i) EXPECT_NE(barrels[i], barrels[i - 1]) << "barrels take turns";
}

// Activate is left as the component sets it. In 4 s an armed gun at this rate would have fired
// about five times, so the zeros are not just a matter of waiting too briefly.
TEST(Turret, WithActivateFalseItOnlyScans) {
    WeaponLevel level;
    level.Spawn({0.0f, 0.0f, 0.0f});
    level.Spawn({4.0f, 0.0f, 0.0f});
    SideGun gun(level, {2.0f, 0.0f, 2.0f}, 2.0f);
    const glm::quat before = gun.turret->transform().rotation();
    level.Run(4.0f);
    EXPECT_EQ(BulletsOut(level), 0u);
    EXPECT_EQ(gun.turret->transform().rotation(), before) << "it never turns";
    EXPECT_NEAR(gun.turret->targetMedium.x, 2.0f, 1e-4f) << "but it keeps scanning";
    for (auto* model : gun.models) {
        for (auto& muzzle : model->Nuzzles) EXPECT_EQ(muzzle->playCount(), 0);
    }
}

// The gun is armed, manned and has an enemy near, so only the rate can hold it back. At zero, the
// times 0.5 / r and 1 / r have no finite value.
TEST(Turret, WithoutAPositiveRateItNeverFiresAndSaysSoOnce) {
    WeaponLevel level;
    level.Spawn({0.0f, 0.0f, 0.0f});
    SideGun gun(level, {2.0f, 0.0f, 2.0f}, 0.0f);
    gun.turret->Activate = true;
    gun.turret->Pilot = gun.turret->gameObject().AddComponent<platform::Animator>();
    level.Run(4.0f);
    EXPECT_EQ(BulletsOut(level), 0u);
    EXPECT_EQ(level.world->logs().Count("has no positive fire rate"), 1u) << "once, not at every scan";
}

TEST(Turret, SideGunnerShowsTheModelOfItsLevelWithNextShotFromTheFirstBarrel) {
    WeaponLevel level;
    SideGun gun(level, {2.0f, 0.0f, 2.0f}, 2.0f, 2);
    level.world->Step();
    // Level 5 is past the two models and shows the last one, index 1. The earlier pairs cover the
    // first model and an ordinary step up.
    for (const auto& [lvl, shown] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{5, 1}}) {
        gun.rate.Level = lvl;
        level.bus->InvokeEvent(EventTypes::TurretUpgrade);
        for (int m = 0; m < 2; ++m) {
            EXPECT_EQ(gun.models[static_cast<std::size_t>(m)]->gameObject().activeSelf(), m == shown)
                << "level " << lvl;
        }
        EXPECT_EQ(gun.turret->activenuzzle.Get(), gun.models[static_cast<std::size_t>(shown)]);
        // Two is one past the last barrel index, so the counter has to wrap before it picks a
        // barrel.
        EXPECT_EQ(gun.turret->counter, 2) << "wraps to barrel 0 at the next shot";
    }
}

// At r = 4 a cycle takes 0.125 + 0.25 = 0.375 s, so 3 s have room for about eight shots. Asking
// for five leaves space for the start and for frame rounding.
TEST(Turret, AWagonGunFiringCannonBallsWithoutARecordKeepsFiring) {
    // The side gun's bullet template: a plain ball with no spawn record behind it goes back at once,
    // and the gun's cycle goes on.
    WeaponLevel level(weapontest::Templates{{"AutoBullet", R"({"name": "Ball", "active": false, "components": [
        {"type": "PoolElement"}, {"type": "Rigidbody", "fields": {"useGravity": false}},
        {"type": "SphereCollider", "fields": {"radius": 0.2}}, {"type": "CannonBall"}]})"}});
    level.Spawn({0.0f, 0.0f, 0.0f});
    SideGun gun(level, {1.0f, 0.0f, 2.0f}, 4.0f);
    gun.turret->Activate = true;
    level.Run(3.0f);
    int flashes = 0;
    for (auto& muzzle : gun.models[0]->Nuzzles) flashes += muzzle->playCount();
    EXPECT_GE(flashes, 5) << "one shot every 0.375 s";
    EXPECT_EQ(BulletsOut(level), 0u) << "every ball went back to its pool";
}

// The life measured from SetArgs is 2 s plus 0.3 s of shrinking. The waits add up to 0.5, 2.1 and
// 2.5 s, which fall in the grown, shrinking and returned stages.
TEST(Turret, APlacedTurretGrowsLivesItsDurationAndShrinksBackIntoItsPool) {
    const char* kPlaced = R"({"name": "Placed", "active": false, "transform": {"scale": [2, 2, 2]},
        "components": [{"type": "PoolElement"}, {"type": "Turret", "fields": {"Activate": true}}]})";
    WeaponLevel level(weapontest::Templates{{"Turret", kPlaced}});
    SpawnSkill skill;
    platform::SceneObject* o = level.pools->GetGameObjectById(PoolID::Turret, glm::vec3(3.0f, 0.0f, 0.0f)).Get();
    auto* turret = o->GetComponent<Turret>();
    auto record = Record(skill, 5.0f, 6.0f, 2.0f);
    // The scale drops to zero within this call, before any frame runs, so the next check must come
    // ahead of the first Run.
    turret->SetArgs(&record);
    EXPECT_EQ(o->transform().localScale(), glm::vec3(0.0f));
    level.Run(0.5f);
    EXPECT_EQ(o->transform().localScale(), glm::vec3(2.0f)) << "grown to its authored scale";
    level.Run(1.6f);
    EXPECT_TRUE(o->activeSelf()) << "shrinking";
    level.Run(0.4f);
    EXPECT_FALSE(o->activeSelf()) << "back after its duration and 0.3 s of shrinking";
    EXPECT_EQ(level.pools->QueuedCount(PoolID::Turret), 2u);

    // Placed again mid-way through a second life and taken back: the old end never reaches it.
    o = level.pools->GetGameObjectById(PoolID::Turret, glm::vec3(3.0f, 0.0f, 0.0f)).Get();
    turret = o->GetComponent<Turret>();
    turret->SetArgs(&record);
    // Interrupted after 1 s, the old life would have ended 1 s into the next one. The check 1.5 s
    // after the new placement would catch an old end that still fired.
    level.Run(1.0f);
    o->SetActive(false);
    o = level.pools->GetGameObjectById(PoolID::Turret, glm::vec3(3.0f, 0.0f, 0.0f)).Get();
    // The pool holds two turrets, so taking both makes sure the interrupted one is in use again,
    // whichever the pool hands out first.
    platform::SceneObject* second = level.pools->GetGameObjectById(PoolID::Turret, glm::vec3(3.0f, 0.0f, 0.0f)).Get();
    for (platform::SceneObject* t : {o, second}) t->GetComponent<Turret>()->SetArgs(&record);
    level.Run(1.5f);
    EXPECT_TRUE(o->activeSelf());
    EXPECT_TRUE(second->activeSelf()) << "1.5 s into a 2 s placement";
    level.Run(1.0f);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_FALSE(second->activeSelf());
}

// Compares the same gun before and after a fighter takes the seat. SetPosition both arms it and
// gives it the Animator found on the fighter's child object.
TEST(Turret, ARescuedFighterSeatedInAWagonMansItsSideGun) {
    WeaponLevel level(weapontest::Templates{{"AutoBullet", R"({"name": "Bullet", "active": false, "components": [
        {"type": "PoolElement", "fields": {"autodisable": true, "cd": 0.1}}]})"}});
    level.Spawn({0.0f, 0.0f, 0.0f});
    SideGun gun(level, {1.0f, 0.0f, 2.0f}, 2.0f);
    platform::SceneObject& train = level.world->Make("Train");
    auto wagon = train.AddComponent<WagonController>();
    wagon->ShootPoses.emplace_back(level.world->Make("Seat", &train).transform());
    wagon->SideShooter.emplace_back(gun.turret->transform());
    level.Run(2.0f);
    EXPECT_EQ(gun.models[0]->Nuzzles[0]->playCount(), 0) << "unmanned, it only scans";

    platform::SceneObject& fighter = level.world->Make("Fighter");
    auto pilot = level.world->Make("Body", &fighter).AddComponent<platform::Animator>();
    ASSERT_TRUE(wagon->SetPosition(fighter));
    EXPECT_TRUE(gun.turret->Activate);
    EXPECT_EQ(gun.turret->Pilot.Get(), pilot.Get());
    level.Run(2.0f);
    int flashes = 0;
    for (auto& muzzle : gun.models[0]->Nuzzles) flashes += muzzle->playCount();
    // Two seconds hold at least two cycles of 0.75 s, wherever in its scan the gun was when it was
    // manned.
    EXPECT_GE(flashes, 2);
}

// The turret stands at the origin with one enemy at 4 units along +x and one at 9 along +z, so the
// direction it faces shows which of them it chose.
TEST(AreaTurret, TurnsToOneEnemyWithinItsRangeAndFiresFromItsBarrelsUntilTakenBack) {
    WeaponLevel level;
    SpawnSkill skill;
    level.Spawn({4.0f, 0.0f, 0.0f});
    level.Spawn({0.0f, 0.0f, 9.0f});  // out of range
    platform::SceneObject& o = level.world->Make("AreaTurret");
    platform::SceneObject& model = level.world->Make("Model", &o);
    auto holder = model.AddComponent<NuzzleHolder>();
    for (int b = 0; b < 2; ++b) {
        holder->Nuzzles.emplace_back(*level.world->Make("Muzzle", &model).AddComponent<platform::ParticleSystem>());
    }
    auto turret = o.AddComponent<AreaTurret>();
    turret->activenuzzle = holder;
    level.world->Step();
    level.Run(3.05f);
    EXPECT_GT(o.transform().forward().x, 0.9f) << "facing the one enemy in range";
    const int flashes = holder->Nuzzles[0]->playCount() + holder->Nuzzles[1]->playCount();
    EXPECT_GE(flashes, 3) << "a shot after each scan";
    // Barrel 0 fires first, so it leads by one after an odd number of shots and is level after an
    // even one: three flashes split 2 and 1, and 3 % 2 = 1.
    EXPECT_EQ(holder->Nuzzles[0]->playCount() - holder->Nuzzles[1]->playCount(), flashes % 2) << "in turn";

    o.SetActive(false);
    o.SetActive(true);  // back from its pool, not placed: its old cycle is gone
    level.Run(3.0f);
    // The total must stay exactly as it was, although the enemy is still in range and 3 s were
    // enough for several shots before.
    EXPECT_EQ(holder->Nuzzles[0]->playCount() + holder->Nuzzles[1]->playCount(), flashes);
}

TEST(Turret, TheCamerasDirectStartLeavesItsScanGoing) {
    WeaponLevel level;
    auto* enemy = level.Spawn({2.0f, 0.0f, 0.0f});
    SideGun gun(level, {2.0f, 0.0f, 2.0f}, 2.0f);
    auto camera = level.world->Make("Cameras").AddComponent<VcamController>();
    level.Run(1.0f);
    camera->DirectStart();
    // Moved only after DirectStart, so the mean can reach x = 3 only through a scan made later.
    // With a single enemy the mean is simply its position.
    enemy->transform().SetPosition({3.0f, 0.0f, 0.0f});
    level.Run(1.0f);
    EXPECT_NEAR(gun.turret->targetMedium.x, 3.0f, 1e-4f) << "it still rescans";
}
