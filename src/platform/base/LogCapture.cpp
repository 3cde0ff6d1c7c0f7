#include "platform/base/LogCapture.h"

#include <algorithm>

namespace platform {

void LogCaptureRegister(LogCapture* capture, bool add);

LogCapture::LogCapture() { LogCaptureRegister(this, true); }
LogCapture::~LogCapture() { LogCaptureRegister(this, false); }

void LogCapture::Append(LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); }

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(fragment) != std::string::npos;
    });
}

std::size_t LogCapture::Count(std::string_view fragment) const {
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.text.find(fragment) != std::string::npos;
    }));
}

std::size_t LogCapture::CountLevel(LogLevel level) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.level == level; }));
}

std::string LogCapture::Text() const {
    std::string all;
    for (const LogLine& line : lines_) {
        all += line.text;
        all += '\n';
    }
    return all;
}

}  // namespace platform
