#pragma once

#include <string>

#include "platform/base/PlatformError.h"

namespace platform {

// A content file that cannot be used as authored: malformed JSON, an unknown type or field, a
// value of the wrong kind, a reference that leads nowhere. The message names the file and the
// JSON path: "content/assets/GameParameters.json: $.fields.speed: expected a number, got a string".
class ContentError : public PlatformError {
public:
    ContentError(std::string file, std::string jsonPath, std::string message);

    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return jsonPath_; }
    const std::string& message() const { return message_; }

    static std::string Format(const std::string& file, const std::string& jsonPath, const std::string& message);

private:
    std::string file_;
    std::string jsonPath_;
    std::string message_;
};

}  // namespace platform
