/*
 * Follows a pickup from its drop to its reward and checks what comes out on the event bus. The
 * fixture writes a small set of content, builds a world with managers and a player, and registers
 * one recorder for three event types. A flight that arrives calls the flier's gain method through
 * the collect list, and that method raises the event the recorder keeps. The same world also runs
 * an ejector that takes coins from a pool and a landing component that is handed its collisions
 * directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/boot/MainManager.h"
#include "framework/events/CurrencyArgs.h"
#include "framework/events/EventManager.h"
#include "pickups/Ejector.h"
#include "pickups/FlyCollect.h"
#include "pickups/FreeExpButton.h"
#include "pickups/HealthFlier.h"
#include "pickups/MoneFlier.h"
#include "pickups/StopPhysicsOnGroundTouch.h"
#include "pickups/XPFlier.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "play/ChapterSet.h"
#include "play/ChapterWaveFormation.h"
#include "play/GameParameters.h"
#include "play/XPGainArgs.h"
#include "player/HealthArg.h"
#include "pooling/PoolingManager.h"
#include "pooling/ScriptablePooling.h"
#include "support/TempContent.h"
#include "support/TestLevel.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::CurrencyArgs;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::Listener;

namespace {

// Keeps the payload of each event in arrival order. An event whose arguments have another type is
// stored as -1 instead of being skipped, so the vector comparisons in the tests fail on it rather
// than miss it.
struct Heard {
    std::vector<float> xp;
    std::vector<int> coins;
    std::vector<float> heals;
    std::vector<HealtChangeType> healTypes;
    void XP(EventArgs* a) {
        auto* x = dynamic_cast<XPGainArgs*>(a);
        xp.push_back(x ? x->Amount : -1.0f);
    }
    void Coin(EventArgs* a) {
        auto* c = dynamic_cast<CurrencyArgs*>(a);
        coins.push_back(c && c->currencyId == 0 && c->addIncrementally ? c->changeAmount : -1);
    }
    void Heal(EventArgs* a) {
        auto* h = dynamic_cast<HealthArg*>(a);
        heals.push_back(h ? h->valueChange : -1.0f);
        if (h) healTypes.push_back(h->type);
    }
};

// Coins in the Currency pool: plenty, each with a body to throw.
struct FlierTest : ::testing::Test {
    // The order matters: the content files have to be on disk before LoadOrThrow, and the pooling
    // manager is built from the loaded content and the main manager. The recorder is registered
    // before any pickup exists, so no reward goes unheard.
    FlierTest() {
        content.Write("templates/Coin.json", R"({"root": {"name": "Coin", "active": false, "components": [
            {"type": "PoolElement"}, {"type": "Rigidbody", "fields": {"useGravity": false}}]}})");
        std::string table = R"({"type": "ScriptablePooling", "fields": {"poolObjects": [)";
        // Writes one table entry for each pool id from 0 up to and including Coin, in enum order.
        // They all use the same Coin template, whatever the pool name.
        for (int i = 0; i <= static_cast<int>(PoolID::Coin); ++i) {
            if (i) table += ",";
            table += R"({"objectPrefab": {"template": "Coin"}, "poolName": ")" +
                     std::string(kPoolIDNames[static_cast<std::size_t>(i)]) +
                     R"(", "objectCount": 2, "goBackOnDisable": true})";
        }
        content.Write("assets/PoolTable.json", table + "]}}");
        world = std::make_unique<testsupport::TestWorld>();
        content.LoadOrThrow();
        chapter.HealthPercent = 0.15f;
        chapters.TheList.emplace_back(&chapter);
        params._Chapterset = &chapters;
        main = &testsupport::MakeMainManager(*world);
        bus = main->eventManager.get();
        bus->Register(EventTypes::OnXPPickUp, Listener::Of<&Heard::XP>(&heard));
        bus->Register(EventTypes::CurrencyEarned, Listener::Of<&Heard::Coin>(&heard));
        bus->Register(EventTypes::OnHealtChange, Listener::Of<&Heard::Heal>(&heard));
        pools = &testsupport::MakePoolingManager(*world, content, *main);
        player = &world->Make("Player");
        params.PlayerInstance = player;
    }

    // A pickup with its flight and a flier of type T whose gain is bound to the collect list.
    template <class T>
    T& Pickup(const glm::vec3& at, const char* gain) {
        // Links both ways: the flier knows its FlyCollect, and the collect list knows the flier
        // and the name of the method to call on arrival. That name has to match a method of T,
        // such as GainMone for MoneFlier. Nothing flies yet; a test starts the flight through
        // Setup or a landing.
        platform::SceneObject& o = world->Make("Pickup");
        o.transform().SetPosition(at);
        FlyCollect* fly = o.AddComponent<FlyCollect>().Get();
        T* flier = o.AddComponent<T>().Get();
        flier->flyCollect = fly;
        fly->OnCollect.Add(*flier, gain);
        return *flier;
    }

    // Goes by each object's own active flag, since idle copies stay under the holder as inactive
    // children. rfind with position 0 matches only at the start of the name, so a copy with
    // something appended to Coin still counts.
    int ActiveCoins() const {
        int n = 0;
        // Every pooled copy lives under the pool holder, handed out or not.
        const platform::Transform& holder = *pools->poolParent;
        for (std::size_t i = 0; i < holder.childCount(); ++i) {
            const platform::SceneObject& o = holder.GetChild(i)->gameObject();
            n += o.activeSelf() && o.GetName().rfind("Coin", 0) == 0 ? 1 : 0;
        }
        return n;
    }

    // Members are destroyed in reverse order, so the world goes before the recorder, the
    // parameters and the content that its objects may still point at. The raw pointers below are
    // borrowed and own nothing.
    testsupport::TempContent content;
    Orbek::Strondel::ChapterWaveFormation chapter;
    Orbek::Strondel::ChapterSet chapters;
    GameParameters params;
    Heard heard;
    std::unique_ptr<testsupport::TestWorld> world;
    MainManager* main = nullptr;
    EventManager* bus = nullptr;
    Orbek::Managers::PoolingManager* pools = nullptr;
    platform::SceneObject* player = nullptr;
};

}  // namespace

TEST_F(FlierTest, EachFlierFliesToThePlayerWithinItsDistanceAndGrantsItsReward) {
    Property xpPerLevel;
    // A straight curve from 0 to 1, scaled between 2 and 6: level 1 of 2 is halfway, so 2 + 0.5 *
    // (6 - 2) = 4 is the amount expected below.
    xpPerLevel.valueCurve = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    xpPerLevel.minValue = 2.0f;
    xpPerLevel.maxValue = 6.0f;
    IncrementingProperty level;
    level.Level = 1;
    level.maxLevel = 2;
    XPFlier& xp = Pickup<XPFlier>({0, 0, 3}, "gainXP");
    xp.XPPerLevel = &xpPerLevel;
    xp.CurrentXPLevel = &level;
    MoneFlier& coin = Pickup<MoneFlier>({3, 0, 0}, "GainMone");
    coin.Mone = 7;
    HealthFlier& heart = Pickup<HealthFlier>({-3, 0, 0}, "GainHealt");
    Pickup<MoneFlier>({0, 0, 6}, "GainMone").Setup(5.0f);  // too far for its distance
    xp.Setup(5.0f);
    coin.Setup(5.0f);
    heart.Setup(5.0f);
    world->Advance(1.0);
    EXPECT_EQ(heard.xp, std::vector<float>{4.0f}) << "the value at level 1 of 2";
    EXPECT_EQ(heard.coins, std::vector<int>{7});
    EXPECT_EQ(heard.heals, std::vector<float>{0.15f}) << "the chapter's share, not points";
    EXPECT_EQ(heard.healTypes, std::vector<HealtChangeType>{HealtChangeType::Percentage});
}

TEST_F(FlierTest, TheFreeExperienceButtonGrantsWhatItIsGiven) {
    FreeExpButton& button = world->MakeWith<FreeExpButton>("Button");
    button.GETEXP(12.5f);
    button.GETEXP(3.0f);
    EXPECT_EQ(heard.xp, (std::vector<float>{12.5f, 3.0f}));
}

// The debt starts at 12. The first batch of 5 leaves 7 at once, one more coin after two seconds
// leaves 6, and six further single coins bring it to 0, so 5 + 1 + 6 = 12 coins are out in the
// end.
TEST_F(FlierTest, TheEjectorSpraysFiveThenOneAfterTwoSecondsThenOneEveryTenUntilTheDebtIsPaid) {
    params.State = GameState::Playing;
    IncrementingProperty income;  // value 1 at every level: the debt shrinks by each batch
    income.minValue = income.maxValue = 1.0f;
    Ejector& ejector = world->MakeWith<Ejector>("Ejector");
    ejector.income = &income;
    ejector.SpawnLoop(true, 8.0f, 5, 12, 2.0f, PoolID::Coin);
    EXPECT_EQ(ActiveCoins(), 5);
    EXPECT_FLOAT_EQ(ejector.ObjectsToEject, 7.0f);
    platform::SceneObject* thrown = ejector.TempObject.Get();
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->transform().position(), glm::vec3(0.0f, 2.0f, 0.0f));
    // A unit direction with |y| + 1 for its height, times the speed.
    const glm::vec3 v = thrown->GetComponent<platform::Rigidbody>()->velocity / 8.0f;
    EXPECT_NEAR(v.x * v.x + (v.y - 1.0f) * (v.y - 1.0f) + v.z * v.z, 1.0f, 1e-4f);
    EXPECT_GE(v.y, 1.0f) << "every object goes upwards";
    // The extra 0.05 s puts the check clearly after the call due at 2 s. With one call every ten
    // seconds from there, the last one needed is due at 62 s, and the loop below ends at 62.05 s.
    world->Advance(2.05);
    EXPECT_EQ(ActiveCoins(), 6);
    EXPECT_FLOAT_EQ(ejector.ObjectsToEject, 6.0f);
    for (int k = 0; k < 6; ++k) world->Advance(10.0);
    EXPECT_EQ(ActiveCoins(), 12);
    EXPECT_FLOAT_EQ(ejector.ObjectsToEject, 0.0f);
    world->Advance(30.0);
    EXPECT_EQ(ActiveCoins(), 12) << "nothing owed, nothing more";
}

// The opening batch and the call at 2 s both pass without a coin. The call at 12 s finds the game
// in Playing and brings its single coin; the missed batch of 5 is not made up.
TEST_F(FlierTest, OutsidePlayingTheEjectorEjectsNothingButKeepsRescheduling) {
    params.State = GameState::LevelUp;
    Ejector& ejector = world->MakeWith<Ejector>("Ejector");
    ejector.SpawnLoop(true, 8.0f, 5, 12, 2.0f, PoolID::Coin);
    world->Advance(2.05);
    EXPECT_EQ(ActiveCoins(), 0);
    params.State = GameState::Playing;
    world->Advance(10.0);
    EXPECT_EQ(ActiveCoins(), 1) << "the later calls' one coin";
}

TEST_F(FlierTest, AThrownPieceFreezesOnGroundOnlyAndAPlainOneGoesAwayASecondLaterAtItsLandingScale) {
    platform::SceneObject& ground = world->Make("Ground");
    ground.SetLayer(8);
    platform::SceneObject& wall = world->Make("Wall");
    wall.SetLayer(9);
    auto* groundCollider = ground.AddComponent<platform::SphereCollider>().Get();
    auto* wallCollider = wall.AddComponent<platform::SphereCollider>().Get();

    platform::SceneObject& piece = world->Make("Piece");
    piece.transform().SetPosition({0.0f, 5.0f, 0.0f});
    auto* body = piece.AddComponent<platform::Rigidbody>().Get();
    auto* collider = piece.AddComponent<platform::SphereCollider>().Get();
    auto* stop = piece.AddComponent<StopPhysicsOnGroundTouch>().Get();
    stop->GroundLayer = platform::LayerMask::Of(8);

    platform::Collision hitWall;
    hitWall.collider = wallCollider;
    stop->OnCollisionEnter(hitWall);
    EXPECT_TRUE(collider->enabled()) << "not ground: it keeps bouncing";
    EXPECT_FALSE(body->isKinematic);

    // The scale at landing is what must come back when the piece goes away, here 0.7 and not the
    // 0.2 set later. The checks at 0.9 s and 1.1 s enclose the one-second wait.
    piece.transform().SetLocalScale(glm::vec3(0.7f));
    platform::Collision hitGround;
    hitGround.collider = groundCollider;
    stop->OnCollisionEnter(hitGround);
    EXPECT_FALSE(collider->enabled());
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    piece.transform().SetLocalScale(glm::vec3(0.2f));  // shrunk by some effect meanwhile
    world->Advance(0.9);
    EXPECT_TRUE(piece.activeSelf());
    world->Advance(0.2);
    EXPECT_FALSE(piece.activeSelf());
    EXPECT_EQ(piece.transform().localScale(), glm::vec3(0.7f));
}

// Landing starts this flight: the test calls no Setup, and 30 units lies within the fifty a landed
// valuable piece may cross. The ground keeps its default layer 0, which the mask names. Mone is
// left alone, so the 1 recorded is its default amount.
TEST_F(FlierTest, AValuablePieceFliesToThePlayerFromFiftyUnitsAfterLanding) {
    platform::SceneObject& ground = world->Make("Ground");
    auto* groundCollider = ground.AddComponent<platform::SphereCollider>().Get();
    MoneFlier& coin = Pickup<MoneFlier>({30.0f, 0.0f, 0.0f}, "GainMone");
    auto* stop = coin.gameObject().AddComponent<StopPhysicsOnGroundTouch>().Get();
    stop->GroundLayer = platform::LayerMask::Of(0);
    stop->valuable = true;
    stop->flyCollect = &coin;
    platform::Collision hitGround;
    hitGround.collider = groundCollider;
    stop->OnCollisionEnter(hitGround);
    world->Advance(1.0);
    EXPECT_EQ(heard.coins, std::vector<int>{1});
}
