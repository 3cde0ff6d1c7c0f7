/*
 * Checks that a pool keeps or drops an object once even when it is given back twice. Each test
 * takes object 1 from a pool wired to a journal, repeats the give-back in its own way, then
 * compares the pool's counts, its later takes or the journal's notes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/ObjectPool.h"
#include "platform/base/PlatformError.h"

using platform::ObjectPool;

namespace {

// A pool of numbered objects that notes every hook as "get 1", "release 1", "drop 1".
struct Journal {
    std::vector<std::string> calls;
    int made = 0;
    std::function<void(int&)> duringRelease;

    // The hooks point at this journal, so it must outlive the pool and stay in place; the tests
    // declare it first.
    ObjectPool<int> Pool(int maxSize, bool check = true) {
        ObjectPool<int>::Hooks hooks;
        hooks.create = [this] { return ++made; };
        hooks.onGet = [this](int& i) { calls.push_back("get " + std::to_string(i)); };
        hooks.onRelease = [this](int& i) {
            calls.push_back("release " + std::to_string(i));
            // Runs after the note, so a nested give-back that reached this hook would show as a
            // second "release 1".
            if (duringRelease) duringRelease(i);
        };
        hooks.onDestroy = [this](int& i) { calls.push_back("drop " + std::to_string(i)); };
        return ObjectPool<int>(std::move(hooks), check, 0, maxSize);
    }
};

}  // namespace

TEST(ObjectPool, GivenBackTwiceAndTakenAgainItIsKeptOnceAndTheCheckRefusesTheSecond) {
    Journal j;
    ObjectPool<int> pool = j.Pool(4);
    const int a = pool.Get();
    pool.Release(a);
    EXPECT_THROW(pool.Release(a), platform::PlatformError);
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_NE(pool.Get(), a) << "the one held copy went to one taker";
}

// Whatever gives an object back from inside its own give-back hook, it ends up in the pool once,
// and two takers never share it.
TEST(ObjectPool, AGiveBackFromInsideItsOwnHookIsRefused) {
    for (const bool check : {true, false}) {
        SCOPED_TRACE(check ? "checked" : "unchecked");
        Journal j;
        ObjectPool<int> pool = j.Pool(4, check);
        const int a = pool.Get();
        j.duringRelease = [&pool](int& i) { pool.Release(i); };
        pool.Release(a);
        j.duringRelease = nullptr;
        EXPECT_EQ(pool.CountInactive(), 1);
        EXPECT_EQ(j.calls, (std::vector<std::string>{"get 1", "release 1"}));
        const int first = pool.Get();
        const int second = pool.Get();
        // Object 1 comes back first and 2 is newly made; if 1 were held twice, both takes would
        // return it.
        EXPECT_NE(first, second);
        EXPECT_EQ(pool.CountAll(), 2);
    }
}

TEST(ObjectPool, ADroppedCopyGivenBackAgainIsDroppedOnce) {
    Journal j;
    ObjectPool<int> pool = j.Pool(0);
    const int a = pool.Get();
    pool.Release(a);
    // Though the check is on, this must neither throw nor run a hook.
    pool.Release(a);
    EXPECT_EQ(j.calls, (std::vector<std::string>{"get 1", "release 1", "drop 1"}));
    EXPECT_EQ(pool.CountAll(), 0);
    EXPECT_EQ(pool.CountActive(), 0);
}
