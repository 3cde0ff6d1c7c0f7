/*
 * Adds a content check that compares each pool table with the PoolID names, position by position.
 * The check is registered as a side effect of initialising a namespace-level constant, so nothing
 * has to call it by hand. Problems are reported against the table with the path of the field
 * concerned, and checking goes on, so one run can list several.
 */
#include "pooling/ScriptablePooling.h"

#include <string>

#include "platform/content/ContentCheck.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentValidators.h"
#include "platform/reflection/TypeBuilder.h"
#include "pooling/PoolID.h"

namespace Orbek::Managers::Pool {
namespace {

// The table is read by index at start-up and by name when a pool grows: both must agree.
const bool kPoolTableCheck = platform::ContentValidators::Add("pool table", [](platform::ContentCheck& check) {
    platform::ContentLibrary* content = check.content();
    if (!content) return;
    for (ScriptablePooling* table : content->FindAll<ScriptablePooling>()) {
        const auto& entries = table->poolObjects;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string path = "$.fields.poolObjects[" + std::to_string(i) + "].poolName";
            // Entries past the last name are reported and skipped, since kPoolIDNames[i] would
            // read out of range. With 5 names and 6 entries, entry 5 stops here.
            if (i >= kPoolIDNames.size()) {
                check.Report(*table, "$.fields.poolObjects[" + std::to_string(i) + "]",
                             "entry beyond the last PoolID value (the table has " + std::to_string(entries.size()) +
                                 " entries, PoolID has " + std::to_string(kPoolIDNames.size()) + ")");
                continue;
            }
            if (entries[i].poolName != kPoolIDNames[i]) {
                check.Report(*table, path,
                             "poolName \"" + entries[i].poolName + "\" does not match PoolID value " +
                                 std::to_string(i) + " (\"" + std::string(kPoolIDNames[i]) + "\")");
            }
            // Zero is accepted; only a negative count is reported.
            if (entries[i].objectCount < 0) {
                check.Report(*table, "$.fields.poolObjects[" + std::to_string(i) + "].objectCount",
                             "objectCount must not be negative");
            }
        }
        // A short table gets one report for its whole missing tail: with 5 names and 3 entries,
        // the loop checks 0 to 2 and this covers 3 and 4.
        if (entries.size() < kPoolIDNames.size()) {
            check.Report(*table, "$.fields.poolObjects",
                         "the table has " + std::to_string(entries.size()) + " entries; PoolID has " +
                             std::to_string(kPoolIDNames.size()));
        }
    }
});

}  // namespace

STRONDEL_REGISTER(ScriptablePooling, "ScriptablePooling", platform::TypeKind::DataAsset)
    .Field("poolObjects", &ScriptablePooling::poolObjects);

}  // namespace Orbek::Managers::Pool
