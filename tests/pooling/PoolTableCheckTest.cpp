/*
 * Checks the validation of pool tables, whose entries must stand at the index of their PoolID
 * value. One test feeds a small broken table through ContentValidators, the other runs the same
 * checks on the project's real content.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/content/ContentCheck.h"
#include "platform/content/ContentValidators.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

namespace {

// The path must match exactly, the message only in part. An empty fragment matches every message,
// so a false result then means no problem at that path.
bool HasProblem(const platform::ContentCheck& check, const std::string& path, const std::string& fragment) {
    for (const auto& p : check.problems()) {
        if (p.jsonPath == path && p.message.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(PoolTableCheck, ReportsEntriesWhoseNamesDisagreeWithPoolIDByIndex) {
    testsupport::TempContent content;
    // Only index 1 is misnamed; three entries also fall short of the 22 PoolID values.
    content.Write("assets/Pools.json", R"({"type": "ScriptablePooling", "fields": {"poolObjects": [
        {"poolName": "Currency"}, {"poolName": "EnemyMini"}, {"poolName": "EnemyMini", "objectCount": -1}]}})");
    testsupport::TestWorld world;
    content.LoadOrThrow();
    platform::ContentCheck check(&content.library());
    platform::ContentValidators::RunAll(check);
    EXPECT_TRUE(HasProblem(check, "$.fields.poolObjects[1].poolName", "PoolID value 1 (\"EnemyBase\")"));
    EXPECT_FALSE(HasProblem(check, "$.fields.poolObjects[0].poolName", ""));
    EXPECT_FALSE(HasProblem(check, "$.fields.poolObjects[2].poolName", "")) << "index 2 is EnemyMini";
    EXPECT_TRUE(HasProblem(check, "$.fields.poolObjects[2].objectCount", "negative"));
    EXPECT_TRUE(HasProblem(check, "$.fields.poolObjects", "PoolID has 22"));
}

TEST(PoolTableCheck, TheShippedTableMatchesPoolID) {
    testsupport::TestWorld world;
    platform::ContentLibrary library(std::string(STRONDEL_SOURCE_DIR) + "/content");
    platform::ContentCheck check(&library);
    library.Load(check);
    platform::ContentValidators::RunAll(check);
    for (const auto& p : check.problems()) {
        // Problems in other files do not fail this test.
        EXPECT_EQ(p.file.find("PoolTable"), std::string::npos) << p.Text();
    }
}
