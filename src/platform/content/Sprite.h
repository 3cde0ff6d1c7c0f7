#pragma once

#include <string>

#include "platform/content/ContentFile.h"

namespace platform {

// A picture referenced from content as {"sprite": "ui/VibOn"}: content/sprites/ui/VibOn.png.
class Sprite final : public ContentFile {
public:
    Sprite(std::string path, std::string file) : ContentFile(std::move(path), std::move(file)) {}
};

}  // namespace platform
