/*
 * Finds a picture's size from the first 24 bytes of its PNG file, without decoding the image, and
 * caches it in the sprite.
 */
#include "platform/content/Sprite.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace platform {
namespace {

// PNG stores the high byte first: 00 00 04 38 gives 1080.
std::uint32_t BigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

glm::ivec2 Sprite::PixelSize() const {
    if (size_.x >= 0) return size_;
    // Set before reading, so a failed attempt is cached too and the file is not opened again.
    size_ = {0, 0};
    // The signature, then the IHDR chunk: length, "IHDR", width, height.
    std::array<unsigned char, 24> head{};
    std::ifstream in(file(), std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return size_;
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i) {
        if (head[i] != kSignature[i]) return size_;
    }
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return size_;
    const std::uint32_t w = BigEndian(&head[16]);
    const std::uint32_t h = BigEndian(&head[20]);
    // The upper bound keeps both casts within int.
    if (w > 0 && h > 0 && w < (1u << 24) && h < (1u << 24)) size_ = {static_cast<int>(w), static_cast<int>(h)};
    return size_;
}

}  // namespace platform
