/*
 * Exercises three kinds of list asset through small local types: a list whose reads and writes
 * tolerate bad indexes, an iterable list with a cursor, and a limited list that reports changes
 * through hooks. The cursor rests at -1 before the first element, GetNext moves it on before
 * reading, and Reset or OnAssetEnable puts it back. Log lines are read from the TestWorld that
 * each test creates first, before any list call that may log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/variables/IterableListScriptable.h"
#include "framework/variables/LimitedListScriptable.h"
#include "framework/variables/ListScriptable.h"
#include "platform/base/PlatformError.h"
#include "platform/objects/Handle.h"
#include "support/TestWorld.h"

using testsupport::TestWorld;

namespace {

// Takes the name at construction because the index error line ends with it, as in "Index
// Error!!Chapter 1".
struct Numbers : IterableListScriptable<int> {
    explicit Numbers(std::vector<int> values, std::string name = "Numbers") {
        TheList = std::move(values);
        SetName(std::move(name));
    }
};

struct Refs : IterableListScriptable<platform::Handle<Numbers>> {};

// Writes the calls of all three hooks into one list, so a test can check their order across hooks
// as well as their arguments.
struct Bag : LimitedListScriptable<int> {
    std::vector<std::string> calls;
    void OnElementAdd(const int& e) override { calls.push_back("add " + std::to_string(e)); }
    void OnElementRemoved(const int& e) override { calls.push_back("removed " + std::to_string(e)); }
    void OnFillStateChanged(const int& e) override { calls.push_back("fill " + std::to_string(e)); }
};

}  // namespace

TEST(IterableList, WalksThreeElementsThenRepeatsTheLastWithALogLine) {
    TestWorld world;
    Numbers list({10, 11, 12}, "Chapter 1");
    EXPECT_FALSE(list.IterationBegan());
    for (int expected : {10, 11, 12}) {
        EXPECT_TRUE(list.NextExists()) << "before " << expected;
        EXPECT_EQ(list.GetNext(), expected);
        EXPECT_TRUE(list.IterationBegan());
    }
    EXPECT_FALSE(list.NextExists());
    EXPECT_TRUE(list.IterationEnd());
    EXPECT_FALSE(world.logs().Contains("Index Error!!"));

    EXPECT_EQ(list.GetNext(), 12);
    EXPECT_EQ(world.logs().Count("Index Error!!Chapter 1"), 1u);
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Info, "Index Error!!Chapter 1"))
        << "repeating the last element is normal play, a plain line";
    EXPECT_EQ(world.logs().CountLevel(platform::LogLevel::Error), 0u);
    // Four GetNext calls move the cursor from -1 to 3, one past the last valid index 2, while the
    // value read stays that of index 2.
    EXPECT_EQ(list.getIndex(), 3) << "the cursor keeps counting past the end";

    // GetNext has already left an index error line, so the capture is emptied before checking that
    // GetNextOrTop adds none.
    world.logs().Clear();
    EXPECT_EQ(list.GetNextOrTop(), 12);
    EXPECT_EQ(list.GetNextOrTop(), 12);
    EXPECT_FALSE(world.logs().Contains("Index Error!!")) << "GetNextOrTop is quiet past the end";
}

TEST(IterableList, ResetAndEnablingRewindTheCursor) {
    TestWorld world;
    Numbers list({1, 2});
    list.GetNext();
    list.GetNext();
    list.Reset();
    EXPECT_EQ(list.Index, -1);
    EXPECT_EQ(list.GetNext(), 1);
    // The cursor stands at 0 after the read above, so the -1 that follows comes from
    // OnAssetEnable.
    list.OnAssetEnable();
    EXPECT_EQ(list.getIndex(), -1);
    EXPECT_EQ(list.GetNextOrTop(), 1);
}

TEST(IterableList, EmptyListYieldsNoneAndLogs) {
    TestWorld world;
    Refs refs;
    refs.SetName("Empty Set");
    EXPECT_TRUE(refs.IterationEnd());
    EXPECT_FALSE(refs.NextExists());
    EXPECT_FALSE(refs.GetNext());
    EXPECT_FALSE(refs.GetNextOrTop());
    // GetNextOrTop is quiet past the end of a filled list, but an empty one has no last element to
    // fall back on.
    EXPECT_EQ(world.logs().Count("Index Error!!Empty Set"), 2u);
}

TEST(ListAsset, ReadsAndWritesOutsideTheListAreHarmless) {
    TestWorld world;
    Numbers list({5, 6});
    for (int index : {-1, -100, 2, 50}) {
        // The valid range is 0 to 1, so both its direct neighbours and far values are tried. A
        // read gives 0 for int, and Set drops the value.
        EXPECT_EQ(list[index], 0) << index;
        list.Set(index, 9);
    }
    EXPECT_EQ(list.TheList, (std::vector<int>{5, 6}));
    list.Set(1, 7);
    EXPECT_EQ(list[1], 7);

    Refs refs;
    refs.Add(platform::Handle<Numbers>(&list));
    EXPECT_EQ(refs[0].Get(), &list);
    EXPECT_FALSE(refs[1]) << "a reference past the end reads as none";
}

TEST(ListAsset, ListOperationsForwardAndRejectBadIndexes) {
    TestWorld world;
    Numbers list({1, 2, 3});
    // Index 3 of a three-element list is an append: the element count itself is a valid insert
    // position.
    list.Insert(3, 4);
    list.Insert(0, 0);
    EXPECT_EQ(list.TheList, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_THROW(list.Insert(-1, 9), platform::IndexOutOfRangeError);
    // With five elements, Insert would still accept 5, but RemoveAt needs an existing element and
    // refuses it. Unlike operator[] and Set, these calls throw.
    EXPECT_THROW(list.Insert(6, 9), platform::IndexOutOfRangeError);
    EXPECT_THROW(list.RemoveAt(5), platform::IndexOutOfRangeError);
    list.RemoveAt(0);
    EXPECT_TRUE(list.Remove(3));
    EXPECT_FALSE(list.Remove(3));
    // Removing index 0 and then the value 3 from {0, 1, 2, 3, 4} leaves {1, 2, 4}, so 4 sits at
    // index 2.
    EXPECT_EQ(list.IndexOf(4), 2);
    EXPECT_FALSE(list.Contains(0));
    std::vector<int> out(4, -1);
    list.CopyTo(out, 1);
    EXPECT_EQ(out, (std::vector<int>{-1, 1, 2, 4}));
    // Three elements from offset 1 just fit into four slots. From offset 2 they would need five,
    // so the copy is refused.
    EXPECT_THROW(list.CopyTo(out, 2), platform::IndexOutOfRangeError);
    int sum = 0;
    for (int v : list) sum += v;
    EXPECT_EQ(sum, 7);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.IsReadOnly());
}

TEST(LimitedList, LimitTwoReportsAddsFillingAndRemovals) {
    TestWorld world;
    Bag bag;
    bag.limit = 2;
    bag.Add(1);
    EXPECT_EQ(bag.calls, (std::vector<std::string>{"add 1"}));
    EXPECT_FALSE(bag.isFull());
    // The second add reaches the limit, so the fill hook follows the add hook with the same
    // element.
    bag.Add(2);
    EXPECT_EQ(bag.calls, (std::vector<std::string>{"add 1", "add 2", "fill 2"}));
    EXPECT_TRUE(bag.isFull());
    bag.Add(3);
    EXPECT_EQ(bag.calls.size(), 3u) << "a full list takes nothing";
    EXPECT_EQ(bag.TheList, (std::vector<int>{1, 2}));

    bag.calls.clear();
    EXPECT_FALSE(bag.Remove(7));
    EXPECT_TRUE(bag.calls.empty());
    // The argument refers to an element inside the list itself. Both hooks must still report 1,
    // although position 0 holds 2 after the removal. Leaving the full state raises the fill hook
    // too.
    EXPECT_TRUE(bag.Remove(bag.TheList[0]));
    EXPECT_EQ(bag.calls, (std::vector<std::string>{"removed 1", "fill 1"}));
    EXPECT_EQ(bag.TheList, (std::vector<int>{2}));
}
