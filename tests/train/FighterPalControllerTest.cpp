/*
 * Checks what happens to a waiting fighter when the player touches it: it either takes a seat on
 * the wagon and mans the gun there, or joins the rescued people, depending on the stored level.
 * Wagon builds the seats, the guns, a listener for the camera event and the player, all on a train
 * that stands still. Tests add fighters, start the level, and use Touch followed by a wait to
 * reach each stage.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/events/Listener.h"
#include "platform/physics/SphereCollider.h"
#include "platform/presentation/Animator.h"
#include "platform/rendering/MeshRenderer.h"
#include "train/FighterPalController.h"
#include "train/ISeatedGun.h"
#include "train/TrackLevel.h"
#include "train/WagonController.h"

using tracktest::TrackLevel;

namespace {

// Stands in for a real gun and records how often it was manned and by whom, so a test can tell
// which seat a fighter got.
struct TestGun : platform::Behaviour, ISeatedGun {
    int manned = 0;
    platform::Handle<platform::Animator> pilot;
    void Man(platform::Handle<platform::Animator> p) override {
        ++manned;
        pilot = p;
    }
};

// Counts the WagonCam events it receives; their arguments are ignored.
struct CamHeard {
    int wagonCams = 0;
    void Hear(Orbek::Managers::Events::EventArgs*) { ++wagonCams; }
};

// A wagon with two seats and their guns on a stopped train, and fighters waiting beside the track.
struct Wagon {
    explicit Wagon(TrackLevel& level) : level(level) {
        level.move->speed = 0.0f;
        platform::SceneObject& wagonObject = level.world.Make("Wagon", level.train);
        wagon = &*wagonObject.AddComponent<WagonController>();
        // Seat and gun are added under the same index, and fighters fill them in that order: the
        // first gets seat 0 at x = -1 with gun 0, the second seat 1 at x = 1 with gun 1.
        for (int i = 0; i < 2; ++i) {
            platform::SceneObject& seat = level.world.Make("Seat" + std::to_string(i), &wagonObject);
            seat.transform().SetLocalPosition({i == 0 ? -1.0f : 1.0f, 0.5f, 0.0f});
            seat.transform().SetLocalEulerAngles({0.0f, i == 0 ? -90.0f : 90.0f, 0.0f});
            wagon->ShootPoses.emplace_back(&seat.transform());
            platform::SceneObject& mount = level.world.Make("Gun" + std::to_string(i), &wagonObject);
            guns.push_back(&*mount.AddComponent<TestGun>());
            wagon->SideShooter.emplace_back(&mount.transform());
        }
        // The listener is given the address of `cams`, so this Wagon must not be copied or moved
        // while events arrive.
        level.bus->Register(EventTypes::WagonCam, Orbek::Managers::Events::Listener::Of<&CamHeard::Hear>(&cams));
        player = &level.world.Make("Player");
        player->SetTag("Player");
        player->transform().SetPosition({50.0f, 0.0f, 0.0f});
        auto sphere = player->AddComponent<platform::SphereCollider>();
        sphere->isTrigger = true;
    }

    FighterPalController& Fighter(float x) {
        platform::SceneObject& body = level.world.Make("Fighter");
        body.transform().SetPosition({x, 0.0f, 20.0f});
        body.AddComponent<platform::SphereCollider>()->radius = 0.5f;
        auto fighter = body.AddComponent<FighterPalController>();
        fighter->trainpos = &wagon->transform();
        fighter->anim = &*level.world.Make("Model", &body).AddComponent<platform::Animator>();
        fighter->bodymat = &*level.world.Make("Body", &body).AddComponent<platform::MeshRenderer>();
        fighter->Typing = &level.world.Make("Typing", &body);
        return *fighter;
    }

    // Goes to the fighter's current position, so it also works for one already seated on the
    // wagon. Three frames in contact and three away take 0.1 s, which counts towards the waits
    // that follow in the tests.
    void Touch(const FighterPalController& fighter) {
        player->transform().SetPosition(fighter.transform().position());
        level.world.Step(3);
        player->transform().SetPosition({50.0f, 0.0f, 0.0f});
        level.world.Step(3);
    }

    TrackLevel& level;
    WagonController* wagon = nullptr;
    std::vector<TestGun*> guns;
    CamHeard cams;
    platform::SceneObject* player = nullptr;
};

}  // namespace

TEST(FighterPalController, InTheFirstLevelATouchedFighterSitsDownAtOnceInTheNextSeatAndMansItsGun) {
    TrackLevel level(0);
    Wagon wagon(level);
    FighterPalController& first = wagon.Fighter(10.0f);
    FighterPalController& second = wagon.Fighter(14.0f);
    FighterPalController& third = wagon.Fighter(18.0f);
    level.Start();

    wagon.Touch(first);
    EXPECT_TRUE(first.triggered);
    EXPECT_FALSE(first.Typing->activeSelf());
    EXPECT_EQ(wagon.wagon->counter, 0);  // seated 0.8 s after the touch
    // With the 0.1 s from Touch this makes 0.9 s, past the 0.8 s delay. The fighter now belongs to
    // the wagon but may still be on its way to the seat.
    level.world.Advance(0.8);
    EXPECT_EQ(wagon.wagon->counter, 1);
    EXPECT_EQ(wagon.cams.wagonCams, 1);
    EXPECT_EQ(first.transform().parent(), &wagon.wagon->transform());
    level.world.Advance(0.6);
    // Fighter and seat are both children of the wagon, so their local positions can be compared
    // directly.
    EXPECT_NEAR(glm::distance(first.transform().localPosition(), glm::vec3(-1.0f, 0.5f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_EQ(wagon.guns[0]->manned, 1);
    EXPECT_EQ(wagon.guns[0]->pilot.Get(), first.anim.Get());
    EXPECT_EQ(wagon.guns[1]->manned, 0);
    EXPECT_TRUE(level.igm->RescuedPeople.empty());
    // The rescue turns the fighter cyan over 5 s.
    level.world.Advance(5.0);
    // About 6.5 s have passed since the touch, so the change has ended and the colour must match
    // exactly.
    EXPECT_EQ(first.bodymat->color, glm::vec4(0.0f, 1.0f, 1.0f, 1.0f));

    // A second touch does nothing.
    wagon.Touch(first);
    level.world.Advance(1.0);
    EXPECT_EQ(wagon.wagon->counter, 1);

    wagon.Touch(second);
    level.world.Advance(1.0);
    EXPECT_EQ(wagon.guns[1]->pilot.Get(), second.anim.Get());
    EXPECT_EQ(wagon.wagon->counter, 2);

    // No seat is left: the third stays where it is.
    wagon.Touch(third);
    level.world.Advance(1.0);
    // Both seats were taken by the first two fighters, so the counter stays at the number of
    // seats.
    EXPECT_EQ(wagon.wagon->counter, 2);
    EXPECT_EQ(third.transform().parent(), nullptr);
    EXPECT_TRUE(level.world.logs().Contains("no free seat"));
}

TEST(FighterPalController, OnceALevelWasWonATouchedFighterJoinsTheRescuedAndWalksToTheTrain) {
    TrackLevel level(0);
    // Written before Start, this stored value is what sets the level apart from the one above,
    // where a touch led to a seat.
    level.world.prefs().SetInt("LEVEL_", 1);
    Wagon wagon(level);
    FighterPalController& fighter = wagon.Fighter(10.0f);
    level.Start();
    wagon.Touch(fighter);
    level.world.Advance(1.0);
    EXPECT_TRUE(fighter.rescued);
    // The rescued route leaves the wagon alone: no seat is used up and no camera event is sent.
    EXPECT_EQ(wagon.wagon->counter, 0);
    ASSERT_EQ(level.igm->RescuedPeople.size(), 1u);
    EXPECT_EQ(level.igm->RescuedPeople[0].Get(), &fighter.gameObject());
    EXPECT_EQ(wagon.cams.wagonCams, 0);
}
