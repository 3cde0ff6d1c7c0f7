#pragma once

#include <string>

#include "platform/objects/Object.h"

namespace platform {

// A file that content refers to by path (a picture, a sound): one object per path, alive as long
// as the content. Its name is the last part of the path.
class ContentFile : public Object {
public:
    // The content path, without folder and extension ("ui/VibOn").
    const std::string& path() const { return path_; }
    // The file on disk; it need not exist until something draws or plays it.
    const std::string& file() const { return file_; }

protected:
    ContentFile(std::string path, std::string file);

private:
    std::string path_;
    std::string file_;
};

}  // namespace platform
