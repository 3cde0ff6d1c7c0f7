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

// Records every log line written while it is alive (tests read it: logs.Contains("Index Error!!")).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    std::size_t Count(std::string_view fragment) const;
    std::size_t CountLevel(LogLevel level) const;
    const std::vector<LogLine>& Lines() const { return lines_; }
    std::string Text() const;
    void Clear() { lines_.clear(); }

    void Append(LogLevel level, std::string_view text);

private:
    std::vector<LogLine> lines_;
};

}  // namespace platform
