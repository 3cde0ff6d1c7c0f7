#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace platform {

// Debug lines (per-event chatter such as the headless haptics) reach stderr only when asked for.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// Process-wide log: info, warning and error lines go to stderr (from the minimum level up) and
// to every live LogCapture. Game texts are logged exactly as given, without decoration.
class Log {
public:
    static void Debug(std::string_view message);
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // A failure caught at a containment point: logged as an error naming where it happened.
    static void Exception(std::string_view where, const std::exception& error);
    static void UnknownException(std::string_view where);

    static void SetStderrLevel(LogLevel level);
    static LogLevel StderrLevel();
    // Parses "info", "warning", "error" or "off"; false when the text is none of them.
    static bool ParseLevel(std::string_view text, LogLevel& out);
    static const char* LevelName(LogLevel level);
};

}  // namespace platform
