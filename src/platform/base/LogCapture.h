#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Log.h"

namespace platform {

struct LogLine {
    LogLevel level;
    std::string text;
};

// Records the log lines written while it is alive (tests read it: logs.Contains("Index Error!!")).
// Counts every line by level; keeps every line, or only the last `maxLines` of them when given (a
// long run keeps its counts and a tail, not its whole log). Contains, Count, Lines and Text see the
// lines kept.
class LogCapture {
public:
    LogCapture();
    explicit LogCapture(std::size_t maxLines);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    std::size_t Count(std::string_view fragment) const;
    // Lines of this level written since the capture began (or was cleared), kept or not.
    std::size_t CountLevel(LogLevel level) const;
    const std::vector<LogLine>& Lines() const { return lines_; }
    std::string Text() const;
    void Clear();

    void Append(LogLevel level, std::string_view text);

private:
    std::vector<LogLine> lines_;
    std::size_t maxLines_;
    std::size_t counts_[5] = {};  // by LogLevel
};

}  // namespace platform
