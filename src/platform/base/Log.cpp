/*
 * Sends each log line to the registered captures and then, if its level passes the threshold, to
 * stderr. The level shortcuts and the two exception helpers all end in Write, so that is the one
 * place where routing is decided. The capture list and the stderr level are shared by the whole
 * process.
 */
#include "platform/base/Log.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/base/LogCapture.h"

namespace platform {
namespace {

LogLevel g_stderrLevel = LogLevel::Info;

// Built on first use, so a capture constructed during static initialisation of another source file
// still finds a list. The pointers are not owned: a capture has to be removed before it dies.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

}  // namespace

void LogCaptureRegister(LogCapture* capture, bool add) {
    auto& list = Captures();
    if (add) {
        list.push_back(capture);
    } else {
        // Removing a capture that is not in the list does nothing.
        list.erase(std::remove(list.begin(), list.end(), capture), list.end());
    }
}

void Log::Write(LogLevel level, std::string_view message) {
    // Captures come before the threshold test, so they also receive lines too low for stderr.
    for (LogCapture* capture : Captures()) capture->Append(level, message);
    if (level < g_stderrLevel || level == LogLevel::Off) return;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // A string_view need not end in a null character, so the length is passed explicitly.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

void Log::Debug(std::string_view message) { Write(LogLevel::Debug, message); }
void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Exception(std::string_view where, const std::exception& error) {
    std::string line(where);
    line += ": ";
    line += error.what();
    Write(LogLevel::Error, line);
}

void Log::UnknownException(std::string_view where) {
    std::string line(where);
    line += ": unknown exception";
    Write(LogLevel::Error, line);
}

void Log::SetStderrLevel(LogLevel level) { g_stderrLevel = level; }
LogLevel Log::StderrLevel() { return g_stderrLevel; }

// The match is exact and case-sensitive, against the same names LevelName returns. When nothing
// matches, out keeps its old value.
bool Log::ParseLevel(std::string_view text, LogLevel& out) {
    static constexpr LogLevel levels[] = {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error,
                                          LogLevel::Off};
    for (LogLevel level : levels) {
        if (text == LevelName(level)) {
            out = level;
            return true;
        }
    }
    return false;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            return "off";
    }
    // Reached only by a value outside the enumeration.
    return "info";
}

}  // namespace platform
