/*
 * Drives particle systems through simulated frames and checks when emission ends, when the last
 * particle dies and when the end of a cycle is acted on. Sixty steps make a second, so a cycle is
 * counted out to the step before its end and then one step further. Play and Stop change state at
 * once, while the stop action waits for a frame update. StopListener counts those reports and can
 * run a test's own code from inside one, which is how destruction and replay during a callback are
 * tried. The last test loads the same fields from JSON content.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/content/ContentLibrary.h"
#include "platform/objects/Handle.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/presentation/VertexAnimPlayer.h"
#include "platform/scenes/Template.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using platform::Handle;
using platform::ParticleStopAction;
using platform::ParticleSystem;
using platform::SceneObject;
using testsupport::TempContent;
using testsupport::TestWorld;

namespace {

// Hears the stop of a particle system on its object.
struct StopListener : platform::Behaviour {
    int stops = 0;
    // Runs after the count went up, so a callback that reads stops sees its own call included; the
    // Spark test's limit of 100 counts on that. Left empty, the listener just counts.
    std::function<void()> onStop;
    void OnParticleSystemStopped() override {
        ++stops;
        if (onStop) onStop();
    }
};

// Fields not set here keep their defaults. The reference points at a component owned by the
// world's object: once that object is destroyed, only a Handle can tell.
ParticleSystem& MakeSystem(TestWorld& world, const std::string& name, float duration, float lifetime,
                           SceneObject* parent = nullptr) {
    ParticleSystem& system = *world.Make(name, parent).AddComponent<ParticleSystem>();
    system.duration = duration;
    system.startLifetime = lifetime;
    return system;
}

}  // namespace

TEST(ParticleSystem, ANonLoopingSystemEmitsForItsDurationAndStopsWhenItsLastParticleDied) {
    TestWorld world;
    ParticleSystem& system = MakeSystem(world, "Explosion", 1.0f, 0.5f);
    EXPECT_FALSE(system.isPlaying());
    system.Play();
    EXPECT_TRUE(system.isPlaying());
    EXPECT_TRUE(system.isEmitting());

    // 59 steps are 0.983 s, just short of the duration of 1 s; step 60 ends the emission. The
    // particles born last live 0.5 s more, so the cycle closes at step 90, which the 29 + 1 steps
    // below bracket the same way.
    world.Step(59);
    EXPECT_TRUE(system.isEmitting());
    world.Step();
    EXPECT_FALSE(system.isEmitting()) << "emission ends after the duration";
    // After a natural end of emission isPlaying stays true until the particles are gone, unlike
    // after Stop, where it turns false at once.
    EXPECT_TRUE(system.isPlaying()) << "its particles still live";
    EXPECT_TRUE(system.IsAlive());
    world.Step(29);
    EXPECT_TRUE(system.isPlaying());
    world.Step();
    EXPECT_FALSE(system.isPlaying()) << "1.5 s: duration plus lifetime";
    EXPECT_TRUE(system.isStopped());
    EXPECT_EQ(system.playCount(), 1);
}

TEST(ParticleSystem, PlayStartsOverAndTimingsSetWhilePlayingMoveTheEndOfTheCycle) {
    TestWorld world;
    ParticleSystem& flash = MakeSystem(world, "Muzzle", 0.5f, 0.0f);
    flash.Play();
    // 20 of the cycle's 30 steps pass before the second Play. Had that call been ignored, the
    // system would end 10 steps later; 29 steps on, it must still be playing.
    world.Step(20);
    flash.Play();
    EXPECT_EQ(flash.time(), 0.0f) << "a playing system starts over";
    EXPECT_EQ(flash.playCount(), 2);
    world.Step(29);
    EXPECT_TRUE(flash.isPlaying()) << "timed from the second Play";
    world.Step();
    EXPECT_FALSE(flash.isPlaying());

    // A pooled effect reused with new timings.
    ParticleSystem& fuse = MakeSystem(world, "Fuse", 1.0f, 0.5f);
    fuse.Play();
    world.Step(30);
    // Changed 0.5 s into a running cycle. The end follows the fields as they stand now, not values
    // kept from Play: 30 + 90 steps make 2 s, past the old end of 1.5 s, and 179 + 1 more make 300
    // steps, or 3 s + 2 s.
    fuse.duration = 3.0f;
    fuse.startLifetime = 2.0f;
    world.Step(90);
    EXPECT_TRUE(fuse.isEmitting()) << "2 s in, the new duration is 3 s";
    world.Step(179);
    EXPECT_TRUE(fuse.isPlaying());
    world.Step();
    EXPECT_FALSE(fuse.isPlaying()) << "5 s: the new duration plus the new lifetime";
}

TEST(ParticleSystem, StopEndsTheEmissionAndTheCycleEndsWithTheLastParticle) {
    TestWorld world;
    ParticleSystem& flames = MakeSystem(world, "Flames", 1.0f, 0.5f);
    flames.loop = true;
    StopListener& listener = *flames.gameObject().AddComponent<StopListener>();
    StopListener& asleep = *flames.gameObject().AddComponent<StopListener>();
    asleep.SetEnabled(false);
    flames.stopAction = ParticleStopAction::Callback;
    flames.Play();
    world.Step(180);
    EXPECT_TRUE(flames.isPlaying()) << "a looping system plays until stopped";
    EXPECT_TRUE(flames.isEmitting());

    // Particles emitted up to this call live 0.5 s, so the cycle ends 30 steps after Stop, and the
    // report comes with that step and not with the call.
    flames.Stop();
    EXPECT_FALSE(flames.isPlaying());
    EXPECT_FALSE(flames.isEmitting());
    EXPECT_TRUE(flames.IsAlive()) << "its last particles live on";
    world.Step(29);
    EXPECT_EQ(listener.stops, 0);
    world.Step();
    EXPECT_FALSE(flames.IsAlive());
    EXPECT_EQ(listener.stops, 1) << "the stop is reported when the last particle died";
    EXPECT_EQ(asleep.stops, 0) << "not to a disabled behaviour";
    world.Step(60);
    EXPECT_EQ(listener.stops, 1);

    flames.Play();
    world.Step(10);
    // Clearing kills the particles at once, yet the report still waits for the next update, so
    // code calling Stop is not re-entered by its own listeners.
    flames.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(flames.IsAlive());
    EXPECT_EQ(listener.stops, 1) << "never inside Stop";
    world.Step();
    EXPECT_EQ(listener.stops, 2) << "a cleared system stops in the next frame update";

    flames.Stop();
    world.Step(60);
    EXPECT_EQ(listener.stops, 2) << "stopping a stopped system reports nothing";

    // A system that no longer emits: Stop does not lengthen the life of its last particles.
    flames.loop = false;
    flames.Play();
    // 70 steps are 1.17 s: emission ended at step 60 and the last particles die at step 90. Timing
    // their life from the call to Stop would put the end at step 100; 70 + 19 + 1 steps pin it at
    // 90.
    world.Step(70);
    ASSERT_FALSE(flames.isEmitting());
    flames.Stop();
    world.Step(19);
    EXPECT_EQ(listener.stops, 2);
    world.Step();
    EXPECT_EQ(listener.stops, 3) << "ended at 1.5 s, as if never stopped";
}

TEST(ParticleSystem, EachStopActionRunsOnceWhenTheCycleEnds) {
    struct Case {
        ParticleStopAction action;
        bool activeAfter;
        // False only for Destroy. In that row the checks on the object are skipped, so activeAfter
        // and stops are not compared there.
        bool existsAfter;
        int stops;
    };
    const std::vector<Case> cases = {
        {ParticleStopAction::None, true, true, 0},
        {ParticleStopAction::Disable, false, true, 0},
        {ParticleStopAction::Destroy, false, false, 0},
        {ParticleStopAction::Callback, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        TestWorld world;
        ParticleSystem& system = MakeSystem(world, "Shield", 0.5f, 0.5f);
        system.stopAction = c.action;
        StopListener& listener = *system.gameObject().AddComponent<StopListener>();
        Handle<SceneObject> object(system.gameObject());
        Handle<StopListener> heard(listener);
        system.Play();
        world.Step(59);
        ASSERT_TRUE(object->activeSelf());
        world.Step();
        ASSERT_EQ(static_cast<bool>(object), c.existsAfter);
        if (object) {
            EXPECT_EQ(object->activeSelf(), c.activeAfter);
            EXPECT_EQ(heard->stops, c.stops);
        }
        world.Step(120);
        if (heard) {
            EXPECT_EQ(heard->stops, c.stops) << "once per cycle";
        }
    }
}

TEST(ParticleSystem, AStopCallbackMayDestroyItsSystemItsObjectOrOtherSystemsStoppingWithIt) {
    TestWorld world;
    ParticleSystem& first = MakeSystem(world, "First", 0.25f, 0.25f);
    ParticleSystem& second = MakeSystem(world, "Second", 0.25f, 0.25f);
    ParticleSystem& third = MakeSystem(world, "Third", 0.25f, 0.25f);
    // Equal timings make all three cycles end in the same update, step 30, so the first report
    // changes objects whose own reports are still due.
    for (ParticleSystem* s : {&first, &second, &third}) s->stopAction = ParticleStopAction::Callback;
    StopListener& firstListener = *first.gameObject().AddComponent<StopListener>();
    StopListener& firstSecondListener = *first.gameObject().AddComponent<StopListener>();
    StopListener& secondListener = *second.gameObject().AddComponent<StopListener>();
    StopListener& thirdListener = *third.gameObject().AddComponent<StopListener>();
    Handle<SceneObject> firstObject(first.gameObject());
    Handle<SceneObject> secondObject(second.gameObject());
    Handle<StopListener> laterOnFirst(firstSecondListener);
    Handle<StopListener> onSecond(secondListener);
    Handle<ParticleSystem> thirdSystem(third);
    platform::Engine* engine = &world.engine();
    // The first listener destroys the second system's object, then its own object; the third's
    // listener plays its system again.
    firstListener.onStop = [engine, firstObject, secondObject] {
        engine->DestroyImmediate(*secondObject);
        engine->DestroyImmediate(*firstObject);
    };
    thirdListener.onStop = [thirdSystem] { thirdSystem->Play(); };
    for (ParticleSystem* s : {&first, &second, &third}) s->Play();

    world.Step(30);
    // The references to the first and second systems and their listeners dangle from here on; only
    // the handles may be asked.
    EXPECT_FALSE(firstObject);
    EXPECT_FALSE(secondObject);
    EXPECT_FALSE(laterOnFirst) << "destroyed before its turn";
    EXPECT_FALSE(onSecond) << "its system was destroyed before its stop was reported";
    ASSERT_TRUE(thirdSystem);
    EXPECT_EQ(thirdListener.stops, 1);
    EXPECT_TRUE(third.isPlaying()) << "played again from its own stop callback";
    world.Step(30);
    EXPECT_EQ(thirdListener.stops, 2) << "and its new cycle ends and reports again";
}

TEST(ParticleSystem, ASystemPlayedAgainFromItsOwnStopCallbackRunsItsNextCycleInTheNextFrame) {
    TestWorld world;
    ParticleSystem& spark = MakeSystem(world, "Spark", 0.0f, 0.0f);
    spark.stopAction = ParticleStopAction::Callback;
    StopListener& listener = *spark.gameObject().AddComponent<StopListener>();
    Handle<ParticleSystem> handle(spark);
    listener.onStop = [handle, &listener] {
        // The limit makes a failure finite: if a replayed zero-length cycle ended again within the
        // same update, the count would run to 100 in one step instead of looping forever.
        if (listener.stops < 100) handle->Play();
    };
    spark.Play();
    world.Step();
    EXPECT_EQ(listener.stops, 1) << "a zero-length cycle ends once per frame, not over and over within one";
    world.Step(4);
    EXPECT_EQ(listener.stops, 5);
}

TEST(ParticleSystem, ChildrenArePlayedAndStoppedWithTheParentAndKeepTheirOwnTimings) {
    TestWorld world;
    ParticleSystem& parent = MakeSystem(world, "Rocket", 1.0f, 0.0f);
    ParticleSystem& child = MakeSystem(world, "Smoke", 2.0f, 0.0f, &parent.gameObject());
    ParticleSystem& grandchild = MakeSystem(world, "Sparks", 0.5f, 0.0f, &child.gameObject());
    ParticleSystem& sleeping = MakeSystem(world, "Sleeping", 1.0f, 0.0f, &parent.gameObject());
    sleeping.gameObject().SetActive(false);
    grandchild.stopAction = ParticleStopAction::Callback;
    StopListener& grandchildListener = *grandchild.gameObject().AddComponent<StopListener>();
    StopListener& parentListener = *parent.gameObject().AddComponent<StopListener>();

    parent.Play(false);
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_FALSE(child.isPlaying()) << "Play(false) plays the system alone";
    parent.Stop(false, ParticleSystem::StopBehavior::StopEmittingAndClear);
    world.Step();

    parent.Play();
    EXPECT_TRUE(child.isPlaying());
    EXPECT_TRUE(grandchild.isPlaying());
    EXPECT_FALSE(sleeping.isPlaying()) << "an inactive child does not play";
    // With no lifetime, a cycle ends with its duration: the grandchild at step 30, the parent at
    // step 60, the child not before step 120.
    world.Step(30);
    EXPECT_EQ(grandchildListener.stops, 1) << "each child has its own timing and stop action";
    EXPECT_EQ(parentListener.stops, 0) << "a stop reaches the behaviours of its own object only";
    world.Step(30);
    EXPECT_FALSE(parent.isPlaying());
    EXPECT_TRUE(child.isPlaying());
    EXPECT_TRUE(parent.IsAlive()) << "alive while a child is";
    EXPECT_FALSE(parent.IsAlive(false));

    // Starts the whole tree over, the child still running included. The 10 steps keep the
    // grandchild short of its 0.5 s, so its second report can only come from the parent's Stop.
    parent.Play();
    world.Step(10);
    parent.Stop();
    EXPECT_FALSE(child.isEmitting());
    EXPECT_FALSE(grandchild.isEmitting());
    world.Step();
    EXPECT_FALSE(parent.IsAlive()) << "with no lifetime, everything stopped at once";
    EXPECT_EQ(grandchildListener.stops, 2);
}

TEST(ParticleSystem, DeactivationEndsTheCycleSilentlyAndPlayOnEnableStartsANewOne) {
    TestWorld world;
    ParticleSystem& system = MakeSystem(world, "Aura", 1.0f, 1.0f);
    system.stopAction = ParticleStopAction::Callback;
    // Set after the component was already enabled, so it takes no effect until the object is next
    // activated; the first cycle needs the Play below.
    system.playOnEnable = true;
    StopListener& listener = *system.gameObject().AddComponent<StopListener>();
    system.Play();
    world.Step(30);
    system.gameObject().SetActive(false);
    EXPECT_FALSE(system.isPlaying());
    system.Play();
    EXPECT_FALSE(system.isPlaying()) << "a system on an inactive object does not play";
    // 200 steps outlast the 120-step cycle of 1 s + 1 s, so a cycle still running behind the
    // inactive object would have reported by now.
    world.Step(200);
    EXPECT_EQ(listener.stops, 0) << "no stop action for a deactivated system";

    system.gameObject().SetActive(true);
    EXPECT_TRUE(system.isPlaying()) << "played on enable";
    EXPECT_EQ(system.playCount(), 2);
    world.Step(120);
    EXPECT_EQ(listener.stops, 1);
}

TEST(ParticleSystem, EmissionGivesTheRendererCountsOfEmittedAndLivingParticles) {
    TestWorld world;
    ParticleSystem& system = MakeSystem(world, "Smoke", 2.0f, 1.0f);
    system.rateOverTime = 10.0f;
    system.burstCount = 5;
    EXPECT_EQ(system.ParticleCount(), 0);
    system.Play();
    // The living are those emitted so far minus those emitted up to one lifetime ago. At 0.5 s:
    // burst 5 + 10 × 0.5 = 10, none dead. At 1.5 s: 5 + 15 = 20 emitted, minus the 10 of 0.5 s. At
    // 2.5 s: emission stopped at 5 + 20 = 25, minus the 20 of 1.5 s.
    world.Step(30);  // 0.5 s
    EXPECT_EQ(system.EmittedCount(), 10);
    EXPECT_EQ(system.ParticleCount(), 10);
    world.Step(60);  // 1.5 s: the burst and the first second's particles have died
    EXPECT_EQ(system.EmittedCount(), 20);
    EXPECT_EQ(system.ParticleCount(), 10);
    world.Step(60);  // 2.5 s: the emission ended at 2 s
    EXPECT_EQ(system.EmittedCount(), 25);
    EXPECT_EQ(system.ParticleCount(), 5);
    system.maxParticles = 3;
    EXPECT_EQ(system.ParticleCount(), 3);
    system.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system.ParticleCount(), 0);

    ParticleSystem& looping = MakeSystem(world, "Ring", 1.0f, 0.5f);
    looping.loop = true;
    looping.rateOverTime = 0.0f;
    looping.burstCount = 4;
    looping.Play();
    // Bursts at 0 s and 1 s make 8, of which the first 4 died at 0.5 s. time() wraps to the
    // position within the loop, 1.25 - 1 = 0.25, and is compared with a tolerance for float
    // rounding.
    world.Step(75);  // 1.25 s: the second loop's burst lives, the first one's has died
    EXPECT_EQ(looping.EmittedCount(), 8);
    EXPECT_EQ(looping.ParticleCount(), 4);
    EXPECT_NEAR(looping.time(), 0.25f, 1e-4);
}

TEST(ParticleSystem, NonsenseTimingsEndTheCycleAtTheNextUpdateInsteadOfBreakingIt) {
    TestWorld world;
    // Comparisons with NaN are false, so a plain test for time past duration plus lifetime would
    // never end this cycle. An infinite rate over zero elapsed time is NaN as well, which has no
    // valid conversion to a particle count; the count must come out as 0.
    ParticleSystem& system = MakeSystem(world, "Odd", -1.0f, std::numeric_limits<float>::quiet_NaN());
    system.rateOverTime = std::numeric_limits<float>::infinity();
    system.stopAction = ParticleStopAction::Disable;
    system.Play();
    EXPECT_EQ(system.EmittedCount(), 0);
    world.Step();
    EXPECT_FALSE(system.gameObject().activeSelf());
}

TEST(PresentationContent, ParticleSystemsAndVertexAnimationPlayersLoadTheirAuthoredFields) {
    TestWorld world;
    TempContent content;
    // Enum fields are written by name, and defaultAnimation counts from 0, so 2 picks Run, whose
    // length and loop are left to the type's defaults.
    content.Write("templates/Shield.json", R"({"root": {"name": "Shield", "components": [
        {"type": "ParticleSystem", "fields": {"duration": 2.5, "startLifetime": 0.5, "loop": false,
            "stopAction": "Callback", "rateOverTime": 30, "burstCount": 2, "maxParticles": 50, "shapeRadius": 3}},
        {"type": "VertexAnimPlayer", "fields": {"defaultAnimation": 2, "speed": 1.5, "animations": [
            {"name": "Attack", "length": 0.8}, {"name": "Hit", "length": 0.3, "loop": false}, {"name": "Run"}]}}]}})");
    platform::ContentLibrary& library = content.Load();
    library.Verify(content.check());
    ASSERT_TRUE(content.check().ok()) << content.check().problems()[0].Text();
    SceneObject& shield = *library.FindTemplate("Shield")->Instantiate(&world.scene());
    const ParticleSystem& system = *shield.GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(system.duration, 2.5f);
    EXPECT_FLOAT_EQ(system.startLifetime, 0.5f);
    EXPECT_EQ(system.stopAction, ParticleStopAction::Callback);
    EXPECT_FLOAT_EQ(system.rateOverTime, 30.0f);
    EXPECT_EQ(system.burstCount, 2);
    EXPECT_EQ(system.maxParticles, 50);
    EXPECT_FLOAT_EQ(system.shapeRadius, 3.0f);
    const platform::VertexAnimPlayer& player = *shield.GetComponent<platform::VertexAnimPlayer>();
    ASSERT_EQ(player.animations.size(), 3u);
    EXPECT_EQ(player.animations[1].name, "Hit");
    EXPECT_FALSE(player.animations[1].loop);
    EXPECT_EQ(player.CurrentIndex(), 2) << "the default animation plays from the first enabling";
    EXPECT_FLOAT_EQ(player.speed, 1.5f);

    TempContent bad;
    bad.Write("templates/Bad.json", R"({"root": {"components": [
        {"type": "ParticleSystem", "fields": {"stopAction": "Explode"}}]}})");
    bad.Load().Verify(bad.check());
    ASSERT_EQ(bad.check().problems().size(), 1u);
    EXPECT_EQ(bad.check().problems()[0].Text(),
              "content/templates/Bad.json: $.root.components[0].fields.stopAction: unknown ParticleStopAction value "
              "'Explode' (one of None, Disable, Destroy, Callback)");
}
