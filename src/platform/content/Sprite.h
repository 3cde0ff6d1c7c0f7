#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/content/ContentFile.h"

namespace platform {

// A picture referenced from content as {"sprite": "ui/VibOn"}: content/sprites/ui/VibOn.png.
class Sprite final : public ContentFile {
public:
    Sprite(std::string path, std::string file) : ContentFile(std::move(path), std::move(file)) {}

    // Width and height of the picture in pixels, read from the PNG header on first use and kept;
    // (0, 0) when the file is missing or not a PNG.
    glm::ivec2 PixelSize() const;

private:
    mutable glm::ivec2 size_{-1, -1};
};

}  // namespace platform
