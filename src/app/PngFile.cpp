/*
 * Wraps the stb image functions for reading and writing, and asks the file system whether a path
 * can take a picture before one exists. Pixels are four bytes each in both directions, with no
 * padding between rows.
 */
#include "app/PngFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <stb_image.h>
#include <stb_image_write.h>

namespace app {

bool PngFile::Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // Widened before multiplying: 30000 x 30000 x 4 does not fit an int.
    if (width < 1 || height < 1 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return false;
    }
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

bool PngFile::Read(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    int channels = 0;
    // The last argument asks for four channels whatever the file holds, so channels is not needed
    // afterwards.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) return false;
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::memcpy(rgba.data(), data, rgba.size());
    stbi_image_free(data);
    return true;
}

bool PngFile::CanWrite(const std::string& path, std::string& error) {
    std::error_code ec;
    const std::filesystem::path file(path);
    if (path.empty() || path.back() == '/' || std::filesystem::is_directory(file, ec)) {
        error = "it is a folder";
        return false;
    }
    if (std::filesystem::exists(file, ec)) {
        if (::access(path.c_str(), W_OK) != 0) {
            error = std::strerror(errno);
            return false;
        }
        return true;
    }
    // A bare name such as shot.png has no parent and is judged by the current folder.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "its folder " + folder.string() + " does not exist";
        return false;
    }
    // Adding an entry to a folder takes both write and search permission.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "its folder " + folder.string() + " cannot take files: " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace app
