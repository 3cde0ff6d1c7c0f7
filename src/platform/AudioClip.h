#pragma once

#include <string>

#include "platform/Object.h"

namespace platform {

// A sound referenced from content as {"sound": "ui/Click"}: content/sounds/ui/Click.wav.
// One object per path, alive as long as the content.
class AudioClip final : public Object {
public:
    AudioClip(std::string path, std::string file);

    // The content path, without folder and extension ("ui/Click").
    const std::string& path() const { return path_; }
    // The file on disk; it need not exist until something plays the clip.
    const std::string& file() const { return file_; }

private:
    std::string path_;
    std::string file_;
};

}  // namespace platform
