#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// PNG files of RGBA pixels, rows from the top down.
class PngFile {
public:
    static bool Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
    // Whether a picture can be written at `path` (a file in a folder that takes it), checked before
    // a run so it does not fail only at the end; `error` says why not. Creates nothing.
    static bool CanWrite(const std::string& path, std::string& error);
    // False when the file is missing or not a picture.
    static bool Read(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba);
};

}  // namespace app
