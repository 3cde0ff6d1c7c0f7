/*
 * Checks the HUD's pointers to things worth finding: the arrow and hint that lead the player to
 * the train, the marker a station gets while an enemy is near it, and the geometry that puts an
 * arrow on the screen's edge. The first two run in small worlds that wire a component to its
 * collaborators and hang a fresh event manager on the shared MainManager. Tests then move objects,
 * advance game time or raise events, and read back what is active or enabled. A move is seen at
 * the next step, so one follows before the result is checked. The geometry tests call static
 * functions with plain numbers and need no world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "hud/IndicatorController.h"
#include "hud/IndicatorSensor.h"
#include "levelflow/GamePanel.h"
#include "levelflow/MenuManager.h"
#include "platform/loop/Time.h"
#include "platform/presentation/Animator.h"
#include "platform/rendering/IndicatorList.h"
#include "platform/rendering/IndicatorTarget.h"
#include "skills/DetectorArgument.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::Listener;
using namespace Orbek::Strondel;

namespace {

// Members are initialised in the order they are declared, so world has to stay first, player
// before arrow (its child) and arrow before animator.
struct TrainWorld {
    testsupport::TestWorld world;
    platform::SceneObject& train = world.Make("Train");
    platform::SceneObject& player = world.Make("Player");
    platform::SceneObject& arrow = world.Make("Arrow", &player);
    platform::SceneObject& hint = world.Make("Hint");
    platform::SceneObject& turretIn = world.Make("TurretIn");
    platform::SceneObject& turretOut = world.Make("SwitchButton");
    platform::Animator& animator = *arrow.AddComponent<platform::Animator>();
    Orbek::Managers::Menu::GamePanel& panel = *world.Make("GamePanel").AddComponent<Orbek::Managers::Menu::GamePanel>();
    Orbek::Managers::MenuManager& menus = *world.Make("Menus").AddComponent<Orbek::Managers::MenuManager>();
    IndicatorController* controller = nullptr;

    TrainWorld() {
        MainManager* main = MainManager::Instance();
        // Assigning a new event manager destroys the one before it, so listeners registered with
        // an earlier world's manager cannot hear this one's events.
        main->eventManager = std::make_unique<Orbek::Managers::Events::EventManager>();
        main->eventManager->Initialize();
        main->menuManager = &menus;
        menus.gamePanel = &panel;
        panel.TurretIn = &turretIn;
        panel.SwitchButton = &turretOut;
        controller = player.AddComponent<IndicatorController>().Get();
        controller->Train = &train.transform();
        controller->Sprite = &arrow;
        controller->Onboarding = &hint;
        controller->indicate = &animator;
        // Called last, when the event manager, the menu's panel and the controller's own
        // references are all in place.
        controller->OnSceneLoadComplete();
    }
    // The train is left at x = 0 unless a test moves it, so x is also the distance to it. The step
    // gives the controller one frame at the new position.
    void PlayerAt(float x) {
        player.transform().SetPosition({x, 0.0f, 0.0f});
        world.Step();
    }
    // Advances a tenth of a second at a time until the arrow blinks; the whole seconds waited
    // (rounded), or -1 after `limit` seconds.
    int SecondsToBlink(int limit) {
        // Counting whole tenths keeps rounding errors out of the loop's count. Adding 5 before the
        // division rounds to the nearest second: 304 tenths give 309 / 10 = 30, while 294 give 29.
        for (int tenths = 1; tenths <= limit * 10; ++tenths) {
            world.Advance(0.1);
            if (animator.GetBool("Blink")) {
                // Cleared so that the next call waits for a new blink instead of finding this one
                // again.
                animator.ResetTrigger("Blink");
                return (tenths + 5) / 10;
            }
        }
        return -1;
    }
};

}  // namespace

TEST(IndicatorController, FourUnitsFromTheTrainCountsAsNextToIt) {
    struct Case {
        float distance;
        bool turret;
        bool arrow, hint, turretIn, leave;
    };
    // The limit is inclusive: 4.0 counts as near and 4.01 as far. Near the train the arrow is off,
    // and turret mode decides which of the two buttons shows and whether the hint stays.
    const Case cases[] = {
        {4.01f, false, true, true, false, false},
        {4.0f, false, false, true, true, false},
        {1.0f, true, false, false, false, true},
        {4.01f, true, true, true, false, true},  // far away the leave button is left as it was
    };
    for (const Case& c : cases) {
        TrainWorld w;
        w.world.Step();
        if (c.turret) Orbek::Managers::Events::EventRunner::TurretModeActive(nullptr);
        // Set after the event, so each row starts from a known leave button whatever the event did
        // to it. Rows one and four are both far away and differ in the leave button only because
        // they started that way.
        w.turretOut.SetActive(c.turret);
        w.PlayerAt(c.distance);
        EXPECT_EQ(w.arrow.activeSelf(), c.arrow) << c.distance << " turret " << c.turret;
        EXPECT_EQ(w.hint.activeSelf(), c.hint) << c.distance << " turret " << c.turret;
        EXPECT_EQ(w.turretIn.activeSelf(), c.turretIn) << c.distance << " turret " << c.turret;
        EXPECT_EQ(w.turretOut.activeSelf(), c.leave) << c.distance << " turret " << c.turret;
    }
}

TEST(IndicatorController, FacesTheTrainTurningOnlyAboutTheVertical) {
    TrainWorld w;
    // From x = -10 the train is 10 units away along both x and z, which makes a turn of 45
    // degrees. It also stands 5 units higher, so looking straight at it would tilt the player by
    // about 19 degrees; the check on angles.x rules that out.
    w.train.transform().SetPosition({0.0f, 5.0f, 10.0f});
    w.PlayerAt(-10.0f);
    const glm::vec3 angles = w.player.transform().eulerAngles();
    EXPECT_NEAR(angles.x, 0.0f, 1e-3);
    EXPECT_NEAR(angles.z, 0.0f, 1e-3);
    EXPECT_NEAR(angles.y, 45.0f, 1e-2);
}

TEST(IndicatorController, BlinksAfterThirtySecondsThenEveryNinetyToOneHundredSeventyNine) {
    TrainWorld w;
    w.PlayerAt(10.0f);
    EXPECT_EQ(w.SecondsToBlink(40), 30);
    EXPECT_TRUE(w.controller->indicated);
    for (int i = 0; i < 5; ++i) {
        // The limit of 200 lies beyond the longest expected wait, so a missing blink returns -1
        // and fails the lower bound.
        const int wait = w.SecondsToBlink(200);
        EXPECT_GE(wait, 90) << "blink " << i;
        EXPECT_LE(wait, 179) << "blink " << i;
    }
    EXPECT_EQ(w.controller->PendingCallCount(), 1u) << "one blink pending at a time";
}

TEST(IndicatorController, TurretModeSuspendsTheBlinkAndLeavingItResumesIt) {
    {
        // The inner block destroys this world before the second one is built, because both install
        // themselves in the same MainManager.
        TrainWorld w;
        w.world.Advance(10.0);
        Orbek::Managers::Events::EventRunner::TurretModeActive(nullptr);
        // 300 seconds outlast the first wait of 30 and the longest later one of 179, so a blink
        // that was merely delayed would still show up.
        EXPECT_EQ(w.SecondsToBlink(300), -1) << "no blink in turret mode";
        Orbek::Managers::Events::EventRunner::TurretModeDeactive(nullptr);
        // Ten of the first thirty seconds had passed before turret mode. A full 30 here means the
        // wait starts over; carrying on with the remainder would give 20.
        EXPECT_EQ(w.SecondsToBlink(40), 30) << "never blinked: 30 s after leaving";
    }
    TrainWorld w;
    EXPECT_EQ(w.SecondsToBlink(40), 30);
    Orbek::Managers::Events::EventRunner::TurretModeActive(nullptr);
    Orbek::Managers::Events::EventRunner::TurretModeDeactive(nullptr);
    Orbek::Managers::Events::EventRunner::TurretModeDeactive(nullptr);  // a second leave replaces the first
    EXPECT_EQ(w.controller->PendingCallCount(), 1u);
    const int wait = w.SecondsToBlink(200);
    // After a first blink, the wait that follows leaving turret mode may be as short as 60
    // seconds, not 90 as between ordinary blinks.
    EXPECT_GE(wait, 60);
    EXPECT_LE(wait, 179);
}

namespace {

// An enemy that answers detector queries like the damage appliers do.
struct Responder {
    platform::SceneObject* enemy = nullptr;
    int queries = 0;
    // Counts each signal before looking at its type or distance, so a query that gets no answer
    // still adds to queries. The answer goes through the query's callback before Hear returns, and
    // an enemy at exactly the range does not answer.
    void Hear(EventArgs* args) {
        ++queries;
        auto* query = dynamic_cast<DetectorArgument*>(args);
        if (query && enemy && glm::distance(enemy->transform().position(), query->controllPoint) < query->range) {
            query->back(*enemy);
        }
    }
};

struct SensorWorld {
    testsupport::TestWorld world;
    platform::SceneObject& cameraObject = world.Make("Camera");
    platform::Camera& camera = *cameraObject.AddComponent<platform::Camera>();
    platform::SceneObject& station = world.Make("Station");
    platform::IndicatorTarget& target = *station.AddComponent<platform::IndicatorTarget>();
    IndicatorSensor& sensor = *station.AddComponent<IndicatorSensor>();
    platform::SceneObject& enemy = world.Make("Enemy");
    Responder responder;

    SensorWorld() {
        MainManager* main = MainManager::Instance();
        main->eventManager = std::make_unique<Orbek::Managers::Events::EventManager>();
        main->eventManager->Initialize();
        responder.enemy = &enemy;
        // The listener is bound to the address of the responder member, so a SensorWorld has to
        // stay where it was built.
        main->eventManager->Register(EventTypes::MineDetectorSignal, Listener::Of<&Responder::Hear>(&responder));
        sensor._cam = &camera;
        sensor.indicatorTarget = &target;
        // Starts off, so a marker found enabled later was switched on by the sensor.
        target.SetEnabled(false);
        enemy.transform().SetPosition({100.0f, 0.0f, 0.0f});
    }
    void StationAt(glm::vec3 p) { station.transform().SetPosition(p); }
};

}  // namespace

TEST(IndicatorSensor, MarksAnObjectOutOfViewWhileAnEnemyIsNearItAndStopsAskingInView) {
    SensorWorld w;
    w.StationAt({50.0f, 0.0f, 5.0f});  // far to the right: out of view
    w.enemy.transform().SetPosition({52.0f, 0.0f, 5.0f});
    w.world.Advance(0.5);
    EXPECT_EQ(w.responder.queries, 0) << "the first query waits checkFreq";
    // 1.1 seconds have now passed, enough for one query. The next second brings the total to 2.1
    // and the second query.
    w.world.Advance(0.6);
    EXPECT_EQ(w.responder.queries, 1);
    EXPECT_TRUE(w.target.enabled());
    w.world.Advance(1.0);
    EXPECT_EQ(w.responder.queries, 2) << "once per checkFreq while out of view";

    // Back in view: the marker goes at once, no queries, the last answer stands.
    w.StationAt({0.0f, 0.0f, 10.0f});
    w.world.Step();
    EXPECT_FALSE(w.target.enabled());
    w.world.Advance(3.0);
    EXPECT_EQ(w.responder.queries, 2);
    // The enemy is now some 52 units from the station, but with no query made in view, nothing has
    // replaced the old answer.
    EXPECT_TRUE(w.sensor.enemyIn);

    // Out of view again, the last query long past: it asks at once, and with the enemy gone the
    // marker stays off.
    w.enemy.transform().SetPosition({500.0f, 0.0f, 0.0f});
    w.StationAt({50.0f, 0.0f, 5.0f});
    // One step is enough for the third query: more than three seconds have gone by since the
    // second, so no new wait begins when the station leaves the view.
    w.world.Step();
    EXPECT_EQ(w.responder.queries, 3);
    EXPECT_FALSE(w.sensor.enemyIn);
    EXPECT_FALSE(w.target.enabled());
}

TEST(IndicatorSensor, AProjectionInTheCameraPlaneIsOutOfViewAndOneBehindMayBeIn) {
    struct Case {
        glm::vec3 screen;
        bool inView;
    };
    // The borders are exclusive: x = 0, x = 1280 and y = 720 are all out of view. Depth matters
    // only at zero, as the same point passes with 10 and with -10.
    const Case cases[] = {{{640.0f, 360.0f, 10.0f}, true},   {{640.0f, 360.0f, -10.0f}, true},
                          {{640.0f, 360.0f, 0.0f}, false},   {{0.0f, 360.0f, 10.0f}, false},
                          {{1280.0f, 360.0f, 10.0f}, false}, {{640.0f, 720.0f, 10.0f}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(IndicatorSensor::InView(c.screen, 1280, 720), c.inView)
            << c.screen.x << "," << c.screen.y << "," << c.screen.z;
    }
}

TEST(IndicatorList, ArrowsSitOnTheInsetEdgeAlongTheRayFromTheCentre) {
    const int w = 1280, h = 720;
    // With this inset, arrows keep to x from 40 to 1240 and y from 40 to 680, around a centre of
    // 640, 360.
    const float inset = 40.0f;
    // In view: no arrow.
    EXPECT_TRUE(platform::IndicatorList::Place({0.2f, 0.1f, 0.5f, 1.0f}, w, h, inset).inView);
    // Far to the right, level with the centre: on the right edge, pointing right.
    platform::IndicatorPlacement right = platform::IndicatorList::Place({3.0f, 0.0f, 0.5f, 1.0f}, w, h, inset);
    EXPECT_FALSE(right.inView);
    EXPECT_FLOAT_EQ(right.screen.x, w - inset);
    EXPECT_FLOAT_EQ(right.screen.y, h * 0.5f);
    EXPECT_NEAR(right.angleDegrees, 0.0f, 1e-4);
    // Up and to the right: clamped along the ray, so it meets the top edge first here.
    platform::IndicatorPlacement corner = platform::IndicatorList::Place({2.0f, 2.0f, 0.5f, 1.0f}, w, h, inset);
    // The ray runs 1280 across and 720 up from the centre, with 600 and 320 allowed. The smaller
    // scale wins, 320 / 720 = 0.444, so y ends at 680 and x near 1209, short of the right edge.
    // Clamping each axis by itself would give 1240 and bend the direction.
    EXPECT_FLOAT_EQ(corner.screen.y, h - inset);
    EXPECT_NEAR((corner.screen.x - w * 0.5f) / (corner.screen.y - h * 0.5f), 640.0f / 360.0f, 1e-3);
    // Behind the camera on the right: the projection would mirror it to the left; the arrow stays right.
    platform::IndicatorPlacement behind = platform::IndicatorList::Place({1.0f, 0.0f, 0.5f, -1.0f}, w, h, inset);
    EXPECT_FALSE(behind.inView);
    EXPECT_FLOAT_EQ(behind.screen.x, w - inset);
    // In the camera's plane: out of view, and finite.
    platform::IndicatorPlacement plane = platform::IndicatorList::Place({-1.0f, 0.0f, 0.0f, 0.0f}, w, h, inset);
    EXPECT_FALSE(plane.inView);
    EXPECT_FLOAT_EQ(plane.screen.x, inset);
    // Straight behind: points down. An inset beyond half the screen puts it at the centre.
    EXPECT_FLOAT_EQ(platform::IndicatorList::Place({0.0f, 0.0f, 0.5f, -1.0f}, w, h, inset).screen.y, inset);
    // Half of 60 less the inset of 40 is -10. The allowed extent has to stop at zero, or the arrow
    // would land on the wrong side of the centre.
    platform::IndicatorPlacement tiny = platform::IndicatorList::Place({3.0f, 0.0f, 0.5f, 1.0f}, 60, 60, inset);
    EXPECT_FLOAT_EQ(tiny.screen.x, 30.0f);
}
