/*
 * Runs the strondel command line tool on an edited copy of the real content and checks its exit
 * code and message. The copy keeps the source content untouched while the save system's priority
 * in one scene is rewritten.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/StrondelProcess.h"
#include "support/TempContent.h"

namespace fs = std::filesystem;

// The save system restores the skills; a level where it starts no later than the in-game manager,
// which resets them, would lose every restore. `strondel check` names that level.
TEST(SaveOrderCheck, ALevelWhoseSaveSystemStartsBeforeTheSkillResetFailsTheCheck) {
    for (const int priority : {20, -10, -30}) {
        SCOPED_TRACE(priority);
        testsupport::TempContent copy;
        // fs::copy without overwrite options fails on a file that already exists, so the target is
        // cleared first.
        fs::remove_all(copy.root());
        fs::copy(fs::path(STRONDEL_SOURCE_DIR) / "content", copy.root(), fs::copy_options::recursive);
        const fs::path level = fs::path(copy.root()) / "scenes/Level02.json";
        std::string text = testsupport::ReadFile(level);
        // 20 is the unedited value and serves as the control that must pass; -10 is the limit and
        // is already rejected.
        text = std::regex_replace(text, std::regex(R"("priorityLevel": 20,)"),
                                  "\"priorityLevel\": " + std::to_string(priority) + ",");
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the tool reads it.
        std::ofstream(level) << text;
        const testsupport::Outcome check = testsupport::Strondel("check --content " + copy.root(), copy.base());
        if (priority > -10) {
            EXPECT_EQ(check.exitCode, 0) << check.out;
            continue;
        }
        EXPECT_EQ(check.exitCode, 2) << check.out;
        EXPECT_NE(check.out.find("scenes/Level02.json: the SaveSystem on 'SaveSystem' (priorityLevel " +
                                 std::to_string(priority) + ") does not start after the InGameManager"),
                  std::string::npos)
            << check.out;
        EXPECT_EQ(check.out.find("Level01.json"), std::string::npos) << check.out;
    }
}
