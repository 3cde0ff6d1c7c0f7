/*
 * Moves pictures between PNG files and tightly packed RGBA bytes through stb, reporting failure as
 * false.
 */
#include "app/PngFile.h"

#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

namespace app {

bool PngFile::Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // A 2 x 3 picture needs 2 * 3 * 4 = 24 bytes; a longer buffer passes and its tail is not
    // written.
    if (width < 1 || height < 1 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return false;
    }
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

bool PngFile::Read(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    int channels = 0;
    // The final 4 makes stb convert to four channels, whatever count `channels` reports.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) return false;
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::memcpy(rgba.data(), data, rgba.size());
    stbi_image_free(data);
    return true;
}

}  // namespace app
