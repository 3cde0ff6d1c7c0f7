/*
 * Logs a long mixed run into two captures at once, one unbounded and one limited to 12 lines, and
 * compares them. Both must agree on the count per level, while just the unbounded one still holds
 * every line. Clearing the bounded capture must reset its counts as well as its lines.
 */
#include "platform/base/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Log.h"

namespace platform {
namespace {

// prefix + n in decimal.
std::string Line(const char* prefix, int n) {
    std::string line(prefix);
    line += std::to_string(n);
    return line;
}

// A capture with a bounded tail counts every line of a long run by level but keeps only the last ones.
TEST(LogCapture, ABoundedCaptureCountsEveryLineAndKeepsOnlyTheTail) {
    const LogLevel stderrLevel = Log::StderrLevel();
    Log::SetStderrLevel(LogLevel::Off);
    LogCapture all;
    LogCapture tail(12);
    for (int i = 0; i < 10000; ++i) {
        Log::Info(Line("info ", i));
        if (i % 10 == 0) Log::Warning(Line("warning ", i));
        if (i % 100 == 0) Log::Error(Line("error ", i));
    }
    Log::SetStderrLevel(stderrLevel);

    for (const LogCapture* capture : {&all, &tail}) {
        EXPECT_EQ(capture->CountLevel(LogLevel::Info), 10000u);
        EXPECT_EQ(capture->CountLevel(LogLevel::Warning), 1000u);
        EXPECT_EQ(capture->CountLevel(LogLevel::Error), 100u);
    }
    EXPECT_EQ(all.Lines().size(), 11100u);
    ASSERT_EQ(tail.Lines().size(), 12u);
    EXPECT_EQ(tail.Lines().back().text, "info 9999");
    // The last warning is at i = 9990 and the last error at 9900, so the tail is info 9989, info
    // 9990, warning 9990, then info 9991 to 9999: 1 + 2 + 9 = 12.
    EXPECT_EQ(tail.Lines().front().text, "info 9989");
    EXPECT_EQ(tail.Lines()[2].level, LogLevel::Warning);
    EXPECT_EQ(tail.Lines()[2].text, "warning 9990");
    EXPECT_TRUE(tail.Contains("info 9995"));
    EXPECT_FALSE(tail.Contains("info 42"));

    tail.Clear();
    EXPECT_EQ(tail.CountLevel(LogLevel::Info), 0u);
    EXPECT_TRUE(tail.Lines().empty());
}

}  // namespace
}  // namespace platform
