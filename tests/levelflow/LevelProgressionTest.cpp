/*
 * Checks which level is played for a stored index and a stored order, and when that order is
 * rebuilt. Two prefs carry all the state: Level, the index that each success raises by one, and
 * LevelList, the order as JSON text; the played level is the order's entry at the index modulo its
 * length. The tests seed these prefs before the boot, or overwrite them between events, then win
 * levels and compare the prefs, the played level and the logs. With n levels and loop start s, the
 * first pass covers indexes 0 to n - 1 in the full order, and later rounds use the n - s levels
 * that are no tutorials.
 */
#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <string>
#include <vector>

#include "levelflow/LevelList.h"
#include "levelflow/LevelManager.h"
#include "support/LevelFlowContent.h"

using Orbek::Managers::LevelManager;
using Orbek::Managers::Scene::LevelList;
using testsupport::LevelFlowWorld;
using testsupport::Levels;

namespace {

// Half open: Range(3, 10) holds 3 to 9, and from equal to to gives an empty list.
std::vector<std::int32_t> Range(int from, int to) {
    std::vector<std::int32_t> out;
    for (int i = from; i < to; ++i) out.push_back(i);
    return out;
}

}  // namespace

// Other tests compare the stored pref with literal text, so the spacing is part of what is fixed
// here, along with the empty list and negative entries.
TEST(LevelList, IsWrittenWithoutSpaces) {
    const std::vector<std::pair<std::vector<std::int32_t>, std::string>> cases = {
        {{0, 1, 2, 3}, R"({"levels":[0,1,2,3]})"},
        {{}, R"({"levels":[]})"},
        {{-4, 2147483647}, R"({"levels":[-4,2147483647]})"},
    };
    for (const auto& [levels, text] : cases) EXPECT_EQ(LevelList{levels}.ToJson(), text);
}

TEST(LevelList, ReadsItsOwnShapeOnly) {
    struct Case {
        const char* text;
        bool readable;
        std::vector<std::int32_t> levels;
    };
    // Spaces around the tokens are accepted, but the shape is strict: one key, whole numbers
    // within 32 bits, nothing after the object. 2147483648 is one above the largest value and
    // makes the whole text unreadable instead of being clamped.
    const std::vector<Case> cases = {
        {R"({"levels":[0,1,2,3]})", true, {0, 1, 2, 3}},
        {" { \"levels\" : [ 5 , -2 ] } \n", true, {5, -2}},
        {R"({"levels":[]})", true, {}},
        {R"({"levels":[-2147483648,2147483647]})", true, {INT32_MIN, INT32_MAX}},
        {"", false, {}},
        {"garbage", false, {}},
        {R"({"levels":[1,2)", false, {}},
        {R"({"levels":[1.5]})", false, {}},
        {R"({"levels":[1e2]})", false, {}},
        {R"({"levels":[01]})", false, {}},
        {R"({"levels":[2147483648]})", false, {}},
        {R"({"levels":["1"]})", false, {}},
        {R"({"levels":[1,]})", false, {}},
        {R"({"lvls":[1]})", false, {}},
        {R"({"levels":[1],"more":2})", false, {}},
        {R"({"levels":[1]} trailing)", false, {}},
        {R"([0,1])", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto list = LevelList::FromJson(c.text);
        // An assertion, so that a case which should be unreadable does not go on to compare
        // levels.
        ASSERT_EQ(list.has_value(), c.readable);
        if (list) {
            EXPECT_EQ(list->levels, c.levels);
        }
    }
}

TEST(LevelManager, NameFromPathIsTheTextAfterTheLastSlashUpToTheLastDot) {
    // Only a dot after the last slash counts, so a.b/Level3 keeps its name whole, and only the
    // last such dot cuts, so Level.3.scene gives Level.3.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Assets/Scenes/Level3.unity", "Level3"},
        {"scenes/Level3", "Level3"},
        {"Level3", "Level3"},
        {"a.b/Level3", "Level3"},
        {"x/Level.3.scene", "Level.3"},
        {"", ""},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(LevelManager::NameFromPath(path), name) << path;
}

TEST(LevelFlow, FirstStartCreatesTheOrderStoresItAndPlaysLevelZero) {
    LevelFlowWorld w(Levels(4));
    ASSERT_TRUE(w.Boot());
    EXPECT_TRUE(w.world().logs().Contains("Create level List"));
    EXPECT_EQ(w.prefs().GetString("LevelList"), R"({"levels":[0,1,2,3]})");
    EXPECT_EQ(w.PlayedLevel(), 0);
    EXPECT_NE(w.scenes().GetSceneByName("Level0"), nullptr);
    EXPECT_EQ(w.scenes().activeScene(), w.scenes().GetSceneByName("Level0")) << "the level scene is made active";
    // The list ends at LevelStart: LoadSceneFinish follows about a second later, and the world has
    // not been stepped that far when Boot returns.
    EXPECT_EQ(w.events().Names(), (std::vector<std::string>{"LevelLoaded", "LevelStart 0"}));
    ASSERT_EQ(w.events().loaded.size(), 1u);
    EXPECT_EQ(w.events().loaded[0].totalLevelCount, 4);
    EXPECT_TRUE(w.events().loaded[0].sceneMode);
    EXPECT_EQ(w.world().logs().CountLevel(platform::LogLevel::Error), 0u) << w.world().logs().Text();
}

// Ten levels, three of them tutorials, no shuffle: the first pass plays 0 to 9; the tenth win
// rebuilds the order as 3 .. 9, entered at 10 mod 7 = 3 (level 6); it is rebuilt again at 17.
TEST(LevelFlow, TenLevelsWithThreeTutorialsPlayInTheStatedOrder) {
    LevelFlowWorld w(Levels(10, 3));
    ASSERT_TRUE(w.Boot());
    // Index 10 is entry 3 of 3 .. 9, level 6; index 14 is entry 0, level 3; index 17 is entry 3
    // again, level 6, now from the rebuilt order.
    const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 6, 7, 8, 9, 3, 4, 5, 6, 7};
    std::vector<int> played;
    for (std::size_t index = 0; index < expected.size(); ++index) {
        // Nothing was stored at the start, so the index equals the number of wins so far.
        EXPECT_EQ(w.prefs().GetInt("Level"), static_cast<int>(index));
        played.push_back(w.PlayedLevel());
        if (index == 9) {
            EXPECT_EQ(w.StoredOrder(), Range(0, 10)) << "the first pass keeps the authored order";
        }
        if (index == 10) {
            EXPECT_EQ(w.prefs().GetString("LevelList"), R"({"levels":[3,4,5,6,7,8,9]})");
        }
        // No win after the last index, so that the number of starts matches the number of expected
        // levels.
        if (index + 1 < expected.size()) {
            ASSERT_TRUE(w.WinLevel()) << "after index " << index;
        }
    }
    EXPECT_EQ(played, expected);
    EXPECT_EQ(w.LoadedLevelScenes(), 1) << "each level change unloads the previous level";
    // Each level: LevelLoaded, then LevelStart with the stored index.
    const auto names = w.events().Names();
    std::vector<std::string> starts;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // True for names that do not begin with LevelStart. The index follows in the same string,
        // so an equality test would not do.
        if (names[i].rfind("LevelStart", 0) != 0) continue;
        ASSERT_GT(i, 0u);
        EXPECT_EQ(names[i - 1], "LevelLoaded") << "start " << starts.size();
        starts.push_back(names[i]);
    }
    ASSERT_EQ(starts.size(), expected.size());
    for (std::size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(starts[i], "LevelStart " + std::to_string(i));
}

// After the first pass the order is rebuilt each time a further n - loopStartIndex levels are won
// (indexes 17, 24, ... for ten levels and three tutorials) and kept in between.
TEST(LevelFlow, TheLoopOrderIsRebuiltAtEachRoundAndKeptInBetween) {
    // Holds the loop levels in an order that an unshuffled rebuild never gives, which makes a
    // rebuild visible: the store then changes to 3 .. 9.
    const std::vector<std::int32_t> reversed = {9, 8, 7, 6, 5, 4, 3};
    LevelFlowWorld w(Levels(10, 3), [&](platform::Prefs& prefs) {
        prefs.SetInt("Level", 10);
        prefs.SetString("LevelList", LevelList{reversed}.ToJson());
    });
    ASSERT_TRUE(w.Boot());
    // Booting at index 10 keeps the stored order, because a rebuild belongs to the win that
    // reaches a round's start and not to the boot. Index 17 is 10 + 7, the first such win here.
    for (int index = 10; index <= 17; ++index) {
        SCOPED_TRACE(index);
        const std::vector<std::int32_t> order = index == 17 ? Range(3, 10) : reversed;
        EXPECT_EQ(w.StoredOrder(), order);
        // At index 10 this is entry 3 of the reversed order, level 6. Index 17 also reads entry 3,
        // but of the rebuilt order, which is level 6 as well; the check of the stored order tells
        // the two apart.
        EXPECT_EQ(w.PlayedLevel(), order[static_cast<std::size_t>(index % 7)]);
        if (index < 17) {
            ASSERT_TRUE(w.WinLevel());
        }
    }
    // 24 and 31 are 10 plus two and three rounds of seven. 25 and 30 are the first and the last
    // index within a round, where the order must stay.
    const std::vector<std::pair<int, bool>> nextWins = {{24, true}, {25, false}, {30, false}, {31, true}};
    for (const auto& [index, rebuilds] : nextWins) {
        // Jumps to just before the index under test. This works without a new boot because a
        // success reads both prefs afresh, and no level has to be loaded for it.
        w.prefs().SetInt("Level", index - 1);
        w.prefs().SetString("LevelList", LevelList{reversed}.ToJson());
        w.Raise(EventTypes::LevelSuccess);
        EXPECT_EQ(w.prefs().GetInt("Level"), index);
        EXPECT_EQ(w.StoredOrder(), rebuilds ? Range(3, 10) : reversed) << index;
    }
}

TEST(LevelFlow, AfterTheFirstPassAShuffledOrderHoldsEveryNonTutorialLevel) {
    LevelFlowWorld w(Levels(10, 3, true));
    ASSERT_TRUE(w.Boot());
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(w.WinLevel());
    std::vector<std::int32_t> order = w.StoredOrder();
    ASSERT_EQ(order.size(), 7u);
    const int played = w.PlayedLevel();
    // Read before the sort below, which destroys the order that was played.
    EXPECT_EQ(played, order[10 % 7]);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, Range(3, 10));
    // The rest of that round never returns to a tutorial level.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(w.WinLevel());
        EXPECT_GE(w.PlayedLevel(), 3);
    }
}

TEST(LevelFlow, AChangedNumberOfLevelsResetsTheOrderOnlyDuringTheFirstPass) {
    struct Case {
        const char* what;
        int storedLevel;
        std::vector<std::int32_t> storedOrder;
        std::vector<std::int32_t> orderAfter;
        int played;
    };
    // With ten levels, index 5 is still in the first pass, so eight stored entries are a mismatch
    // and are replaced. Index 12 is past it, where a shorter order is normal: 12 mod 5 is 2, and
    // entry 2 is level 5. In the last case entry 4 of the descending order is level 5.
    const std::vector<Case> cases = {
        {"five wins of eight, now ten levels", 5, Range(0, 8), Range(0, 10), 5},
        {"after the first pass the order is kept", 12, {3, 4, 5, 6, 7}, {3, 4, 5, 6, 7}, 5},
        {"an order of the right length is kept", 4, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelFlowWorld w(Levels(10), [&](platform::Prefs& prefs) {
            prefs.SetInt("Level", c.storedLevel);
            prefs.SetString("LevelList", LevelList{c.storedOrder}.ToJson());
        });
        ASSERT_TRUE(w.Boot());
        EXPECT_EQ(w.StoredOrder(), c.orderAfter);
        EXPECT_EQ(w.PlayedLevel(), c.played);
        // That line belongs to a start without any stored order; a reset of an existing one does
        // not write it.
        EXPECT_FALSE(w.world().logs().Contains("Create level List"));
    }
}

// The store is outside input: any stored index and any stored entry lead to a level.
TEST(LevelFlow, EveryStoredIndexAndEntryLeadsToALevel) {
    struct Case {
        int storedLevel;
        std::vector<std::int32_t> storedOrder;
        int played;
    };
    // Both the index and the entry are brought into range with a remainder that is never negative.
    // For INT32_MIN the C++ remainder by 3 is -2, and adding 3 gives 1. INT32_MAX mod 4 is 3, the
    // last of the four entries.
    const std::vector<Case> cases = {
        {-1, {0, 1, 2}, 2},            // the order's last entry
        {0, {-1, 0, 1}, 2},            // a negative entry counts back from the number of levels
        {2, {0, 1, 7}, 1},             // 7 mod 3
        {INT32_MIN, {0, 1, 2}, 1},     // -2147483648 mod 3 = 1
        {INT32_MAX, {0, 1, 2, 2}, 2},  // past the first pass the longer order is kept: entry 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.storedLevel));
        LevelFlowWorld w(Levels(3), [&](platform::Prefs& prefs) {
            prefs.SetInt("Level", c.storedLevel);
            prefs.SetString("LevelList", LevelList{c.storedOrder}.ToJson());
        });
        ASSERT_TRUE(w.Boot());
        EXPECT_EQ(w.PlayedLevel(), c.played);
        // Out of range entries are corrected only when a level is picked; the stored text stays as
        // it was.
        EXPECT_EQ(w.StoredOrder(), c.storedOrder);
        EXPECT_EQ(w.world().logs().CountLevel(platform::LogLevel::Error), 0u) << w.world().logs().Text();
    }
}

TEST(LevelFlow, AStoredOrderThatCannotBeReadOrIsEmptyIsRebuiltWithAWarning) {
    for (const char* stored : {"garbage", R"({"levels":[]})", R"({"levels":[1,2)", R"({"levels":[1.5]})", ""}) {
        SCOPED_TRACE(stored);
        LevelFlowWorld w(Levels(4), [&](platform::Prefs& prefs) {
            // Index 6 is past the first pass of four levels. As no tutorials are set, the rebuilt
            // loop order still holds all four.
            prefs.SetInt("Level", 6);
            prefs.SetString("LevelList", stored);
        });
        ASSERT_TRUE(w.Boot());
        EXPECT_TRUE(w.world().logs().Contains(platform::LogLevel::Warning, "the level order is rebuilt"));
        EXPECT_EQ(w.prefs().GetString("LevelList"), R"({"levels":[0,1,2,3]})");
        EXPECT_EQ(w.PlayedLevel(), 2) << "6 mod 4";
    }
}

// LevelSuccess alone moves the index and LevelFinish alone loads, so the second success skips
// level 1.
TEST(LevelFlow, TwoSuccessesInOneLevelAdvanceTheIndexByTwo) {
    LevelFlowWorld w(Levels(5));
    ASSERT_TRUE(w.Boot());
    w.Raise(EventTypes::LevelSuccess);
    w.Raise(EventTypes::LevelSuccess);
    EXPECT_EQ(w.prefs().GetInt("Level"), 2);
    w.Raise(EventTypes::LevelFinish);
    ASSERT_TRUE(w.WaitForStart(2));
    EXPECT_EQ(w.PlayedLevel(), 2);
}

// Only a success moves the index. The restart therefore loads what the unchanged index and order
// give, which is level 1 again.
TEST(LevelFlow, ARestartAfterAFailureReloadsTheSameLevel) {
    LevelFlowWorld w(Levels(3));
    ASSERT_TRUE(w.Boot());
    ASSERT_TRUE(w.WinLevel());
    ASSERT_EQ(w.PlayedLevel(), 1);
    w.Raise(EventTypes::LevelFail);
    w.Raise(EventTypes::LevelRestart);
    // The third start, after those of the boot and of the win.
    ASSERT_TRUE(w.WaitForStart(3));
    EXPECT_EQ(w.PlayedLevel(), 1);
    EXPECT_EQ(w.prefs().GetInt("Level"), 1);
    EXPECT_EQ(w.StoredOrder(), Range(0, 3));
    // Leaves time for the old scene to unload before the level scenes are counted.
    w.world().Step(2);
    EXPECT_EQ(w.LoadedLevelScenes(), 1) << "the failed level's scene was replaced";
}

TEST(LevelFlow, TutorialsThatCoverEveryLevelLeaveEveryLevelInTheOrder) {
    // Leaving out five tutorials of three levels would give an empty order, and a remainder by
    // zero when picking a level. The full order is used instead: index 3 plays entry 0 and index 4
    // entry 1.
    LevelFlowWorld w(Levels(3, 5));
    ASSERT_TRUE(w.Boot());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.WinLevel());
    EXPECT_TRUE(w.world().logs().Contains(platform::LogLevel::Warning, "leave no level to loop over"));
    EXPECT_EQ(w.StoredOrder(), Range(0, 3));
    EXPECT_EQ(w.PlayedLevel(), 0);
    ASSERT_TRUE(w.WinLevel());
    EXPECT_EQ(w.PlayedLevel(), 1);
}

// Adding one to INT32_MAX would be signed overflow, which is undefined in C++, so a win at the
// limit has to leave the index where it is.
TEST(LevelFlow, TheLevelIndexSaturatesAtTheLargestInteger) {
    LevelFlowWorld w(Levels(3), [](platform::Prefs& prefs) {
        prefs.SetInt("Level", INT32_MAX);
        prefs.SetString("LevelList", R"({"levels":[0,1,2]})");
    });
    ASSERT_TRUE(w.Boot());
    w.Raise(EventTypes::LevelSuccess);
    EXPECT_EQ(w.prefs().GetInt("Level"), INT32_MAX) << "saturates instead of wrapping to the first level";
}

// Every rebuild of a shuffled loop can put any level anywhere: over many rounds each place holds
// several levels (the first place included), and a loop of two comes out both ways.
TEST(LevelFlow, TheShuffledLoopOrderMovesEveryPlaceEvenForTwoLevels) {
    for (const int levels : {3, 6}) {
        SCOPED_TRACE(levels);
        LevelFlowWorld w(Levels(levels, 1, true));
        ASSERT_TRUE(w.Boot());
        const int loop = levels - 1;
        std::vector<std::set<std::int32_t>> seen(static_cast<std::size_t>(loop));
        for (int round = 1; round <= 40; ++round) {
            // For three levels the loop has two entries, so round 1 aims at index 5, round 2 at 7
            // and so on, each of them a rebuild.
            const int index = levels + round * loop;  // a win that reaches a round's start rebuilds
            w.prefs().SetInt("Level", index - 1);
            // Put back to the plain order before every win. If the rebuild did not happen, each
            // place would hold the same level in all rounds and the check below would fail.
            w.prefs().SetString("LevelList", LevelList{Range(1, levels)}.ToJson());
            w.Raise(EventTypes::LevelSuccess);
            const std::vector<std::int32_t> order = w.StoredOrder();
            ASSERT_EQ(order.size(), static_cast<std::size_t>(loop));
            for (std::size_t place = 0; place < order.size(); ++place) seen[place].insert(order[place]);
        }
        for (std::size_t place = 0; place < seen.size(); ++place) {
            // Every place must have held every loop level. With an even shuffle of five, a given
            // level misses a given place in all 40 rounds with a chance of (4/5)^40, about 0.013
            // percent.
            EXPECT_EQ(seen[place].size(), static_cast<std::size_t>(loop)) << "place " << place;
        }
    }
}

// With no stored order the loop order is built by the win that ends the first pass, not one
// before it.
TEST(LevelFlow, WithNoStoredOrderTheLoopOrderIsBuiltExactlyAtTheEndOfTheFirstPass) {
    LevelFlowWorld w(Levels(5, 1));
    ASSERT_TRUE(w.Boot());
    // Indexes 3 and 4 are the last two of the first pass of five. The order is deleted each time,
    // and a win within the pass must not write a new one.
    for (const int index : {3, 4}) {
        SCOPED_TRACE(index);
        w.prefs().DeleteKey("LevelList");
        w.prefs().SetInt("Level", index - 1);
        w.Raise(EventTypes::LevelSuccess);
        EXPECT_EQ(w.prefs().GetInt("Level"), index);
        EXPECT_FALSE(w.prefs().HasKey("LevelList")) << "still in the first pass";
    }
    w.prefs().DeleteKey("LevelList");
    // The index stands at 4 after the loop, so this win reaches 5, the number of levels, and
    // stores the order 1 .. 4 without the tutorial.
    w.Raise(EventTypes::LevelSuccess);
    EXPECT_EQ(w.prefs().GetInt("Level"), 5);
    EXPECT_EQ(w.StoredOrder(), Range(1, 5));
}

// Past the first pass a damaged order is rebuilt as the loop order, without the tutorial levels;
// an order longer than the bounds counts as damaged, one at the bounds is kept.
TEST(LevelFlow, ADamagedOrderAfterTheFirstPassIsRebuiltWithoutTheTutorialLevels) {
    // Exactly the permitted number of entries, all of them level 4, so whichever entry is read
    // gives level 4. One more entry goes over the bound.
    const std::vector<std::int32_t> longest(LevelList::kMaxLevels, 4);
    std::vector<std::int32_t> tooMany = longest;
    tooMany.push_back(4);
    std::string tooLongText = R"({"levels":[0)";
    // The padding is whitespace between the number and the bracket, so the text would be a
    // readable list of one level. Only its length can be the cause of the rebuild.
    tooLongText.append(LevelList::kMaxTextBytes, ' ');
    tooLongText += "]}";
    struct Case {
        const char* name;
        int storedLevel;
        std::string stored;
        const char* warning;  // nullptr: kept as it is
        int played;
    };
    const std::vector<Case> cases = {
        {"garbage", 12, "garbage", "cannot be read", 8},  // entry 12 mod 7 of 3 .. 9
        {"empty", 12, R"({"levels":[]})", "is empty", 8},
        {"too many levels", 12, LevelList{tooMany}.ToJson(), "is longer than 10000 levels", 8},
        {"too many bytes", 12, tooLongText, "is longer than", 8},
        {"the most levels", 12, LevelList{longest}.ToJson(), nullptr, 4},
        {"first pass", 5, "garbage", "cannot be read", 5},  // the authored order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFlowWorld w(Levels(10, 3), [&](platform::Prefs& prefs) {
            prefs.SetInt("Level", c.storedLevel);
            prefs.SetString("LevelList", c.stored);
        });
        ASSERT_TRUE(w.Boot());
        EXPECT_EQ(w.PlayedLevel(), c.played);
        if (!c.warning) {
            EXPECT_EQ(w.prefs().GetString("LevelList"), c.stored);
            // An order that is kept must also be kept quietly: no warning may mention the pref.
            EXPECT_FALSE(w.world().logs().Contains(platform::LogLevel::Warning, "LevelList"))
                << w.world().logs().Text();
        } else {
            EXPECT_TRUE(w.world().logs().Contains(platform::LogLevel::Warning, c.warning)) << w.world().logs().Text();
            // Which order is rebuilt depends on the stored index: from 10 on it is the loop order,
            // below that the authored one with the tutorials.
            EXPECT_EQ(w.StoredOrder(), c.storedLevel >= 10 ? Range(3, 10) : Range(0, 10));
        }
        // The next win reads the rebuilt order: index 13 plays its entry 13 mod 7 (level 9).
        if (c.storedLevel == 12 && c.warning) {
            ASSERT_TRUE(w.WinLevel());
            EXPECT_EQ(w.PlayedLevel(), 9);
        }
    }
}
