#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// PNG files of RGBA pixels, rows from the top down.
class PngFile {
public:
    static bool Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
    // False when the file is missing or not a picture.
    static bool Read(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba);
};

}  // namespace app
