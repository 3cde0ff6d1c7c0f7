#include "platform/content/ContentError.h"

#include <cstdio>

namespace platform {
namespace {

// Problems are one line each: control characters (a newline in a key or a file name) are shown
// as escapes.
void AppendOneLine(std::string& out, const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
}

}  // namespace

ContentError::ContentError(std::string file, std::string jsonPath, std::string message)
    : PlatformError(Format(file, jsonPath, message)),
      file_(std::move(file)),
      jsonPath_(std::move(jsonPath)),
      message_(std::move(message)) {}

std::string ContentError::Format(const std::string& file, const std::string& jsonPath, const std::string& message) {
    std::string text;
    AppendOneLine(text, file);
    if (!jsonPath.empty()) {
        if (!text.empty()) text += ": ";
        AppendOneLine(text, jsonPath);
    }
    if (!message.empty()) {
        if (!text.empty()) text += ": ";
        AppendOneLine(text, message);
    }
    return text;
}

}  // namespace platform
