/*
 * Writes level content with a given number of levels and loop start, runs the library's
 * verification over it and looks for a problem reported at the loop start field.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/LevelFlowContent.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

namespace {

// Matches the exact JSON path, so problems found elsewhere in the content do not count.
bool LoopStartReported(const platform::ContentCheck& check) {
    for (const auto& problem : check.problems()) {
        if (problem.jsonPath == "$.fields.loopStartIndex") return true;
    }
    return false;
}

}  // namespace

// The tutorial levels left out of the loop must be some of the authored levels: 0 .. n - 1 of them.
TEST(LevelManagerCheck, TheLoopStartMustLieAmongTheAuthoredLevels) {
    // With four levels, 3 is the last valid start and 4 the first invalid one. Zero levels with
    // start 0 is not reported here.
    const struct {
        int levels;
        int loopStart;
        bool reported;
    } cases[] = {{4, 0, false}, {4, 3, false}, {4, 4, true}, {4, -1, true}, {1, 0, false}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels) + " levels, loop start " + std::to_string(c.loopStart));
        testsupport::TestWorld world;
        testsupport::TempContent content;
        testsupport::WriteLevelFlowContent(content, testsupport::Levels(c.levels, c.loopStart));
        content.Load();
        content.library().Verify(content.check());
        EXPECT_EQ(LoopStartReported(content.check()), c.reported);
    }
}
