/*
 * Keeps log lines in memory and answers searches over them. An object adds itself to the log's
 * list on construction and leaves it on destruction, and in between the log calls Append for each
 * line. The per-level counters are separate from the kept lines, so they stay complete when old
 * lines are dropped.
 */
#include "platform/base/LogCapture.h"

#include <algorithm>
#include <limits>

namespace platform {

void LogCaptureRegister(LogCapture* capture, bool add);

LogCapture::LogCapture() : LogCapture(std::numeric_limits<std::size_t>::max()) {}
LogCapture::LogCapture(std::size_t maxLines) : maxLines_(maxLines) { LogCaptureRegister(this, true); }
LogCapture::~LogCapture() { LogCaptureRegister(this, false); }

void LogCapture::Append(LogLevel level, std::string_view text) {
    // Counted before the limit is looked at: with a limit of 2 and three lines written, two are
    // kept and the counts add up to 3.
    ++counts_[static_cast<std::size_t>(level)];
    if (maxLines_ == 0) return;
    // The tail is short, so dropping its first line by moving the rest costs little.
    if (lines_.size() >= maxLines_) lines_.erase(lines_.begin());
    lines_.push_back({level, std::string(text)});
}

void LogCapture::Clear() {
    lines_.clear();
    for (std::size_t& count : counts_) count = 0;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(fragment) != std::string::npos;
    });
}

// Counts matching lines, not occurrences within a line. An empty fragment matches every kept line.
std::size_t LogCapture::Count(std::string_view fragment) const {
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.text.find(fragment) != std::string::npos;
    }));
}

std::size_t LogCapture::CountLevel(LogLevel level) const { return counts_[static_cast<std::size_t>(level)]; }

std::string LogCapture::Text() const {
    std::string all;
    for (const LogLine& line : lines_) {
        all += line.text;
        all += '\n';
    }
    return all;
}

}  // namespace platform
