#pragma once

#include <string>

#include "platform/Object.h"

namespace platform {

// A picture referenced from content as {"sprite": "ui/VibOn"}: content/sprites/ui/VibOn.png.
// One object per path, alive as long as the content.
class Sprite final : public Object {
public:
    Sprite(std::string path, std::string file);

    // The content path, without folder and extension ("ui/VibOn").
    const std::string& path() const { return path_; }
    // The file on disk; it need not exist until something draws the sprite.
    const std::string& file() const { return file_; }

private:
    std::string path_;
    std::string file_;
};

}  // namespace platform
