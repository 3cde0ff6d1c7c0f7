/*
 * Follows materials from the ground to the player's back and on into a crafting station, and
 * checks the pace, the counts, the label, the sound and the stored state on the way. Carrier
 * supplies a player with a stack, and TurretStation a station that needs twelve materials. A test
 * builds its objects first, calls Start on the level, then moves the player by setting its
 * position and lets game time run. TimesOfGrowth and ExpectGapsAtLeast turn a growing count into
 * checks on the pause between two items. The last test covers the camera height that the stack
 * also controls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/boot/MainManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/content/AudioClip.h"
#include "platform/loop/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/rendering/WorldLabel.h"
#include "player/CollectableControler.h"
#include "pooling/PoolElement.h"
#include "services/AudioManager.h"
#include "services/ScriptableAudio.h"
#include "train/CollectableSpawner.h"
#include "train/TrackLevel.h"

using tracktest::TrackLevel;

namespace {

// A player standing at (20, 0, 0), beside the track, with a stack anchor on its back.
struct Carrier {
    // The anchor is a child of the player, so whatever is stacked under it moves along when a test
    // moves the player. The body is kinematic and without gravity, which keeps the player exactly
    // where it is put.
    explicit Carrier(TrackLevel& level) : level(level) {
        player = &level.world.Make("Player");
        player->SetTag("Player");
        player->transform().SetPosition({20.0f, 0.0f, 0.0f});
        auto body = player->AddComponent<platform::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        auto sphere = player->AddComponent<platform::SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 0.8f;
        platform::SceneObject& anchor = level.world.Make("StackAnchor", player);
        anchor.transform().SetLocalPosition({0.0f, 1.5f, -0.5f});
        stack = &*player->AddComponent<CollectableControler>();
        stack->pos = &anchor.transform();
        stack->offset = 0.5f;
    }

    // Built by hand instead of being taken from a pool, so the tag and CanCollect are set here.
    // Gravity is off to keep the item at `at`. Its trigger radius of 0.4 and the player's 0.8 meet
    // at a distance of 1.2, so items placed 2 apart are reached one at a time.
    platform::SceneObject& Material(const glm::vec3& at) {
        platform::SceneObject& item = level.world.Make("Material");
        item.SetTag("Collectable");
        item.transform().SetPosition(at);
        auto element = item.AddComponent<Orbek::Managers::Pool::PoolElement>();
        element->CanCollect = true;
        item.AddComponent<platform::Rigidbody>()->useGravity = false;
        auto sphere = item.AddComponent<platform::SphereCollider>();
        sphere->radius = 0.4f;
        sphere->isTrigger = true;
        item.AddComponent<platform::BoxCollider>()->size = glm::vec3(0.5f);
        return item;
    }

    // Items taken onto the player's back, settled or still flying there.
    int Taken() const { return static_cast<int>(stack->pos->childCount()); }

    // The level must outlive the Carrier: the pointers below lead to objects owned by its world.
    TrackLevel& level;
    platform::SceneObject* player = nullptr;
    CollectableControler* stack = nullptr;
};

// The times (game seconds) at which `count()` grows, frame by frame over `seconds`.
template <class F>
std::vector<double> TimesOfGrowth(TrackLevel& level, double seconds, F count) {
    std::vector<double> times;
    // `count` is called once before the first frame and then once after each frame, so a callable
    // may also record other things as it goes.
    int last = count();
    const double end = platform::Time::GameTimePrecise() + seconds;
    while (platform::Time::GameTimePrecise() < end) {
        level.world.Step();
        // A count that grows by two in one frame adds the same time twice, and the zero gap then
        // fails ExpectGapsAtLeast. A count that falls adds nothing until it passes its earlier
        // peak.
        for (int now = count(); last < now; ++last) times.push_back(platform::Time::GameTimePrecise());
    }
    return times;
}

// Checks an upper limit as well: a gap may exceed the pause by 0.05 s, which is three frames at 60
// per second. For a pause of 0.15, gaps up to 0.20 pass. Fewer than two times leave nothing to
// compare, so callers check the number of times themselves.
void ExpectGapsAtLeast(const std::vector<double>& times, double pause) {
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], pause - 1e-6) << "between " << i - 1 << " and " << i;
        EXPECT_LE(times[i] - times[i - 1], pause + 0.05) << "between " << i - 1 << " and " << i;
    }
}

// Hands the controller and the label back through `craft` and `label`. The station starts unbuilt,
// with its box a trigger, the turret hidden and the halo shown; the tests check that building
// reverses all three.
platform::SceneObject& TurretStation(TrackLevel& level, CraftController*& craft, platform::WorldLabel*& label) {
    platform::SceneObject& station = level.world.Make("TurretStation");
    station.SetTag("Craft");
    station.transform().SetPosition({20.0f, 0.0f, 0.0f});
    auto box = station.AddComponent<platform::BoxCollider>();
    box->size = glm::vec3(3.0f, 2.0f, 3.0f);
    box->isTrigger = true;
    craft = &*station.AddComponent<CraftController>();
    craft->turret = true;
    craft->required = 12;
    // Also the preferences key under which the built state is stored.
    craft->Name = "TurretStation1";
    label = &*level.world.Make("Label", &station).AddComponent<platform::WorldLabel>();
    craft->ReqiredText = label;
    platform::SceneObject& turret = level.world.Make("Turret", &station);
    turret.SetActive(false);
    craft->UnlockObj = &turret;
    platform::SceneObject& halo = level.world.Make("Halo", &station);
    craft->HaloModel = &halo;
    return station;
}

}  // namespace

TEST(CollectableControler, StandingInAPileTakesOneMaterialEvery015Seconds) {
    TrackLevel level(0);
    Carrier carrier(level);
    for (int i = 0; i < 20; ++i) carrier.Material({20.0f, 0.0f, 0.0f});
    level.Start();
    // One item every 0.15 s makes about 10 in 1.5 s, and one more or less is allowed for the edges
    // of the interval. The pile of 20 cannot run out in that time.
    const std::vector<double> times = TimesOfGrowth(level, 1.5, [&] { return carrier.Taken(); });
    EXPECT_GE(times.size(), 9u);
    EXPECT_LE(times.size(), 11u);
    ExpectGapsAtLeast(times, CollectableControler::kPickUpPause);
    // More items are taken during this wait and the newest may still be flying, so only early ones
    // are measured below.
    level.world.Advance(0.5);
    // Each settles on the stack 0.25 s after it was taken, spaced by `offset`.
    EXPECT_EQ(carrier.stack->counter, static_cast<int>(carrier.stack->collectables.size()));
    ASSERT_GE(carrier.stack->collectables.size(), 3u);
    const float y1 = carrier.stack->collectables[1]->transform().localPosition().y;
    const float y2 = carrier.stack->collectables[2]->transform().localPosition().y;
    EXPECT_NEAR(y2 - y1, 0.5f, 1e-4f);
    for (std::size_t i : {1u, 2u}) {  // long settled
        const glm::vec3 at = carrier.stack->collectables[i]->transform().localPosition();
        EXPECT_NEAR(at.x, 0.0f, 1e-4f) << "stacked straight up";
        EXPECT_NEAR(at.z, 0.0f, 1e-4f);
    }
}

TEST(CraftController, ATurretStationCountsUpToFiveOfTwelveAndWaits) {
    TrackLevel level(0);
    Carrier carrier(level);
    CraftController* craft = nullptr;
    platform::WorldLabel* label = nullptr;
    TurretStation(level, craft, label);
    // The items lie at z = 6, 8, 10, 12 and 14, well outside the station's box, which ends at z =
    // 1.5. Picking up and handing over therefore cannot overlap.
    for (int i = 0; i < 5; ++i) carrier.Material({20.0f, 0.0f, 6.0f + 2.0f * static_cast<float>(i)});
    level.Start();
    EXPECT_EQ(label->text, "0/12");
    // Pick the five up one by one, then come back to the station.
    for (int i = 0; i < 5; ++i) {
        carrier.player->transform().SetPosition({20.0f, 0.0f, 6.0f + 2.0f * static_cast<float>(i)});
        // Longer than the 0.15 s pause between two pick-ups, so each stop has time for its one
        // item.
        level.world.Advance(0.2);
    }
    // The last item needs 0.25 s to settle before the whole stack can be counted.
    level.world.Advance(0.5);
    ASSERT_EQ(carrier.stack->counter, 5);
    carrier.player->transform().SetPosition({20.0f, 0.0f, 0.0f});
    std::vector<std::string> labels;
    // The callable notes each new label text while it reports the count. Its first call comes
    // before any frame has run, which is why "0/12" heads the expected list.
    const std::vector<double> times = TimesOfGrowth(level, 1.5, [&] {
        if (labels.empty() || labels.back() != label->text) labels.push_back(label->text);
        return craft->counter;
    });
    EXPECT_EQ(times.size(), 5u);
    ExpectGapsAtLeast(times, CollectableControler::kHandOverPause);
    EXPECT_EQ(labels, (std::vector<std::string>{"0/12", "1/12", "2/12", "3/12", "4/12", "5/12"}));
    EXPECT_FALSE(craft->unlocked);
    EXPECT_TRUE(label->gameObject().activeSelf());
    EXPECT_TRUE(craft->HaloModel->activeSelf());
    EXPECT_EQ(carrier.stack->counter, 0);
    // An empty stack hands nothing over.
    level.world.Advance(1.0);
    EXPECT_EQ(craft->counter, 5);
}

TEST(CraftController, EveryMaterialHandedOverPlaysThePutSoundOnce) {
    TrackLevel level(0);
    Carrier carrier(level);
    CraftController* craft = nullptr;
    platform::WorldLabel* label = nullptr;
    TurretStation(level, craft, label);
    platform::AudioClip put{"Put", std::string(STRONDEL_SOURCE_DIR) + "/content/sounds/Put.wav"};
    Orbek::Managers::Audio::ScriptableAudio table;
    table.audioData.resize(3);
    // The table is indexed by AudioID, so the clip has to sit at the position of the sound it is
    // for.
    table.audioData[static_cast<int>(AudioID::Put)].clip = &put;
    auto& audio = level.world.MakeWith<Orbek::Managers::AudioManager>("Audio");
    audio.scriptableAudio = &table;
    audio.Initialize();
    Orbek::Managers::MainManager::Instance()->audioManager = &audio;
    for (int i = 0; i < 3; ++i) carrier.Material({20.0f, 0.0f, 6.0f + 2.0f * static_cast<float>(i)});
    level.Start();
    for (int i = 0; i < 3; ++i) {
        carrier.player->transform().SetPosition({20.0f, 0.0f, 6.0f + 2.0f * static_cast<float>(i)});
        level.world.Advance(0.2);
    }
    level.world.Advance(0.5);
    ASSERT_EQ(carrier.stack->counter, 3);
    EXPECT_EQ(platform::Audio::Null()->CountOf("Put"), 0u) << "picking up is not putting";
    carrier.player->transform().SetPosition({20.0f, 0.0f, 0.0f});
    level.world.Advance(2.0);
    EXPECT_EQ(craft->counter, 3);
    EXPECT_EQ(platform::Audio::Null()->CountOf("Put"), 3u) << "one sound per material put on the station";
}

TEST(CraftController, TheTwelfthMaterialBuildsATurretStationAndItsStateIsSaved) {
    TrackLevel level(0);
    CraftController* craft = nullptr;
    platform::WorldLabel* label = nullptr;
    TurretStation(level, craft, label);
    level.Start();
    // Materials are added directly, without a player, so the step from eleven to twelve can be
    // checked on its own.
    for (int i = 0; i < 11; ++i) craft->AddMaterial();
    EXPECT_EQ(label->text, "11/12");
    EXPECT_FALSE(craft->unlocked);
    craft->AddMaterial();
    EXPECT_EQ(label->text, "12/12");
    EXPECT_TRUE(craft->unlocked);
    EXPECT_TRUE(craft->UnlockObj->activeSelf());
    // Once built, the station is a solid obstacle and no longer a trigger zone.
    EXPECT_FALSE(craft->GetComponent<platform::BoxCollider>()->isTrigger);
    EXPECT_FALSE(label->gameObject().activeSelf());
    // The halo outlasts the building for a moment: it is still shown after 0.25 s and gone by 0.35
    // s.
    level.world.Advance(0.25);
    EXPECT_TRUE(craft->HaloModel->activeSelf());
    level.world.Advance(0.1);
    EXPECT_FALSE(craft->HaloModel->activeSelf());
    // Only rail stations open the track: the count is still the level start's.
    EXPECT_EQ(level.StoredRailCount(), 1);

    level.bus->InvokeEvent(EventTypes::Save, nullptr);
    // The default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(level.world.prefs().GetInt("TurretStation1", -1), 1);
    level.bus->InvokeEvent(EventTypes::DeleteSave, nullptr);
    EXPECT_FALSE(level.world.prefs().HasKey("TurretStation1"));
}

TEST(CraftController, AStoredBuiltTurretStationIsBuiltAtLoadAndOtherValuesChangeNothing) {
    // Only exactly 1 means built. The values 2 and -1 would expose a check that accepts anything
    // other than zero. Each value gets a fresh level, so nothing carries over.
    for (const int stored : {1, 0, 2, -1}) {
        TrackLevel level(0);
        CraftController* craft = nullptr;
        platform::WorldLabel* label = nullptr;
        TurretStation(level, craft, label);
        level.world.prefs().SetInt("TurretStation1", stored);
        level.Start();
        level.bus->InvokeEvent(EventTypes::Load, nullptr);
        EXPECT_EQ(craft->unlocked, stored == 1) << stored;
        EXPECT_EQ(craft->UnlockObj->activeSelf(), stored == 1) << stored;
        EXPECT_EQ(label->gameObject().activeSelf(), stored != 1) << stored;
    }
}

TEST(CraftController, ARailStationTakesNothingUntilTheWindowMakesItCraftable) {
    TrackLevel level(6, 3);
    Carrier carrier(level);
    level.Start();
    // Station 1 is shown but not craftable; station 0 is.
    for (int i = 0; i < 3; ++i) carrier.Material({20.0f, 0.0f, 0.0f});
    level.world.Advance(1.0);
    ASSERT_EQ(carrier.stack->counter, 3);
    carrier.player->transform().SetPosition({0.0f, 0.0f, 16.0f});
    level.world.Advance(1.0);
    // The stack is full and the player stays for a whole second, so the refusal comes from the
    // station. Station 0 then takes the same three items.
    EXPECT_EQ(level.stations[1]->counter, 0);
    EXPECT_EQ(carrier.stack->counter, 3);
    carrier.player->transform().SetPosition({0.0f, 0.0f, 10.0f});
    level.world.Advance(1.0);
    EXPECT_EQ(level.stations[0]->counter, 3);
    EXPECT_TRUE(level.stations[0]->unlocked);
    EXPECT_EQ(level.StoredRailCount(), 4);
    EXPECT_EQ(carrier.stack->counter, 0);
}

TEST(CollectableControler, TheCameraPullsBackOneStepPerItemAndSnapsBackToItsBounds) {
    struct Case {
        float height;
        int multi;
        float afterStep;
        float afterNext;
    };
    // One step is 0.3125 and the bounds are 12.4 and 17. A step may overshoot, and the next call
    // brings the height back: 16.9 becomes 17.2125, then 17.0, and 12.5 becomes 12.1875, then
    // 12.4. Between the bounds steps simply add up: 14.0, 14.3125, 14.625.
    const Case cases[] = {
        {16.9f, 1, 17.2125f, 17.0f},
        {12.5f, -1, 12.1875f, 12.4f},
        {14.0f, 1, 14.3125f, 14.625f},
    };
    for (const Case& c : cases) {
        TrackLevel level(0);
        Carrier carrier(level);
        platform::SceneObject& rig = level.world.Make("Cameras");
        auto cameras = rig.AddComponent<VcamController>();
        for (int i = 0; i < 2; ++i) {
            auto vcam = level.world.Make("Vcam" + std::to_string(i), &rig).AddComponent<platform::VirtualCamera>();
            cameras->Vcams.emplace_back(vcam.Get());
        }
        cameras->Vcams[1]->followOffset = glm::vec3(0.0f, c.height, -6.47f);
        level.igm->vCamController = cameras.Get();
        level.Start();
        carrier.stack->FixCam(c.multi);
        // Leaves the camera time to finish its move, so the next call starts from the final
        // height.
        level.world.Advance(0.35);
        EXPECT_NEAR(cameras->Vcams[1]->followOffset.y, c.afterStep, 1e-4f) << c.height;
        carrier.stack->FixCam(c.multi);
        level.world.Advance(0.35);
        EXPECT_NEAR(cameras->Vcams[1]->followOffset.y, c.afterNext, 1e-4f) << c.height;
        EXPECT_FLOAT_EQ(cameras->Vcams[1]->followOffset.z, -6.47f);
        EXPECT_FLOAT_EQ(cameras->Vcams[1]->followOffset.x, 0.0f) << "straight behind, whether tweened or clamped";
    }
}
