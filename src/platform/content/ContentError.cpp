#include "platform/content/ContentError.h"

namespace platform {

ContentError::ContentError(std::string file, std::string jsonPath, std::string message)
    : PlatformError(Format(file, jsonPath, message)),
      file_(std::move(file)),
      jsonPath_(std::move(jsonPath)),
      message_(std::move(message)) {}

std::string ContentError::Format(const std::string& file, const std::string& jsonPath, const std::string& message) {
    std::string text = file;
    if (!jsonPath.empty()) text += (text.empty() ? "" : ": ") + jsonPath;
    if (!message.empty()) text += (text.empty() ? "" : ": ") + message;
    return text;
}

}  // namespace platform
