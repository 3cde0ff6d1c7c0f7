/*
 * Tests the asset-based object pool by counting the calls it makes to the hooks on its copies. A
 * fixture writes a one-component template and a pool asset with the wanted minimum and maximum,
 * loads both and hands out the pool. The tests then call init, fetch and Release in that order and
 * compare the hook counts with the pool's own counts. The counters are reached through a global
 * pointer that each counting test sets before building the fixture and clears at its end.
 */
#include <gtest/gtest.h>

#include "platform/reflection/TypeBuilder.h"
#include "pooling/DummyPoolObject.h"
#include "pooling/IPoolObject.h"
#include "pooling/ScriptableObjectPool.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using Orbek::Extra::Pooling::ScriptableObjectPool;

namespace {

struct Counts {
    int created = 0, fetched = 0, released = 0, dropped = 0;
};
// The pool creates the component instances from a template, so a test cannot hand them a counter;
// they find it here. Null means that nothing is counted. It points at a local of the running test
// and has to be cleared before that local goes.
Counts* g_counts = nullptr;

// Counts the pool's hooks.
class CountingPoolObject : public DummyPoolObject {
public:
    // The world's shutdown still releases copies after a test has stopped counting.
    void OnFetch() override {
        if (g_counts) ++g_counts->fetched;
    }
    void OnRelease() override {
        if (g_counts) ++g_counts->released;
    }
    void OnPoolObjectDestroy() override {
        if (g_counts) ++g_counts->dropped;
    }
};

// Gives the class the type name that the fixture writes into the template; without it the JSON
// could not name this component.
STRONDEL_REGISTER(CountingPoolObject, "TestCountingPoolObject", platform::TypeKind::Component);

struct PoolFixture {
    testsupport::TempContent content;
    std::unique_ptr<testsupport::TestWorld> world;
    ScriptableObjectPool* pool = nullptr;

    // The component name goes into the template unchanged, so it must be a registered type.
    // Passing one that is no pool object is how the failure case is set up.
    explicit PoolFixture(int minCount, int maxCount, const char* component = "TestCountingPoolObject") {
        content.Write("templates/Pooled.json",
                      std::string(R"({"root": {"name": "Pooled", "components": [{"type": ")") + component + R"("}]}})");
        content.Write(
            "assets/Pool.json", R"({"type": "ScriptableObjectPool", "fields": {"PoolPrefab": {"template": "Pooled"},
            "PoolMinCount": )" + std::to_string(minCount) +
                                    R"(, "PoolMaxCount": )" + std::to_string(maxCount) + "}}");
        world = std::make_unique<testsupport::TestWorld>();
        content.LoadOrThrow();
        pool = content.library().GetAsset<ScriptableObjectPool>("Pool");
    }
    // Shutting the world down releases copies that are still out, so it happens while the content
    // and the pool asset still exist.
    ~PoolFixture() { world.reset(); }
};

}  // namespace

// The minimum of 3 is reached by fetching three copies and giving them back, hence 3 fetches and 3
// releases. A second release through the disable hook would make it 6.
TEST(ScriptableObjectPool, InitMakesTheMinimumCountInactiveAndReleasedOnce) {
    Counts counts;
    g_counts = &counts;
    PoolFixture f(3, 5);
    f.pool->init();
    EXPECT_EQ(f.pool->_Pool->CountInactive(), 3);
    EXPECT_EQ(counts.fetched, 3);
    EXPECT_EQ(counts.released, 3) << "each copy goes back once, though its disable hook releases it too";
    for (const auto& root : f.world->scene().roots()) {
        if (root->GetName() == "Pooled") {
            EXPECT_FALSE(root->activeSelf());
        }
    }
    g_counts = nullptr;
}

// With a minimum of 1 the first fetch takes the copy made by init and the second finds the pool
// empty and creates one. CountAll includes copies that are out, so it reads 2.
TEST(ScriptableObjectPool, FetchSetsThePoolAndGrowsWhenEmpty) {
    Counts counts;
    g_counts = &counts;
    PoolFixture f(1, 5);
    f.pool->init();
    platform::SceneObject* first = f.pool->fetch();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetComponent<CountingPoolObject>()->pool.Get(), f.pool);
    platform::SceneObject* second = f.pool->fetch();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(f.pool->_Pool->CountAll(), 2);
    g_counts = nullptr;
}

// With a maximum of 1, the first copy given back fills the pool and is kept. The second finds it
// full and is dropped, so CountInactive stays at 1.
TEST(ScriptableObjectPool, GivingBackToAFullPoolDropsTheCopy) {
    Counts counts;
    g_counts = &counts;
    PoolFixture f(0, 1);
    f.pool->init();
    platform::SceneObject* a = f.pool->fetch();
    platform::SceneObject* b = f.pool->fetch();
    a->SetActive(true);
    b->SetActive(true);
    f.pool->Release(*a);
    EXPECT_EQ(counts.dropped, 0);
    f.pool->Release(*b);
    EXPECT_EQ(counts.dropped, 1);
    EXPECT_EQ(f.pool->_Pool->CountInactive(), 1);
    g_counts = nullptr;
}

TEST(ScriptableObjectPool, DummyObjectDisabledBeforeAnyFetchDoesNothing) {
    PoolFixture f(0, 2, "DummyPoolObject");
    // Instantiated directly from the template, so no fetch has set its pool; the disable hook has
    // to cope with that without logging an error.
    platform::SceneObject& loose = *f.content.library().FindTemplate("Pooled")->Instantiate();
    loose.SetActive(false);
    EXPECT_EQ(f.world->logs().CountLevel(platform::LogLevel::Error), 0u);
}

TEST(ScriptableObjectPool, ATemplateWithoutAPoolObjectFailsWithItsMessage) {
    // A minimum of 0 leaves init with no copies to make, so the missing component is first noticed
    // in fetch.
    PoolFixture f(0, 2, "Rigidbody");
    f.pool->init();
    try {
        f.pool->fetch();
        FAIL() << "expected a missing-reference error";
    } catch (const platform::MissingReferenceError& e) {
        EXPECT_NE(std::string(e.what()).find("IPoolObject Implementation Not Found! on : Pooled"), std::string::npos);
    }
}

// The extreme case of a full pool: even the two copies made by init have no room. The pool still
// serves fetch by creating a copy each time.
TEST(ScriptableObjectPool, APoolWithAMaximumOfZeroKeepsNothing) {
    Counts counts;
    g_counts = &counts;
    PoolFixture f(2, 0);
    f.pool->init();
    EXPECT_EQ(counts.dropped, 2) << "the initial copies are dropped as they are given back";
    EXPECT_EQ(f.pool->_Pool->CountInactive(), 0);
    platform::SceneObject* a = f.pool->fetch();
    ASSERT_NE(a, nullptr);
    // A handle can tell that its object has been destroyed, which the raw pointer cannot.
    const platform::Handle<platform::SceneObject> handle(*a);
    a->SetActive(true);
    f.pool->Release(*a);
    EXPECT_EQ(counts.dropped, 3);
    EXPECT_EQ(f.pool->_Pool->CountInactive(), 0);
    // The world gets one step before the check, so a destruction put off to the end of a frame has
    // taken place.
    f.world->Step();
    EXPECT_FALSE(handle) << "a dropped copy is destroyed";
    g_counts = nullptr;
}
