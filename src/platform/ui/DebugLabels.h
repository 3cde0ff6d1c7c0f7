#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace platform {

// Immediate debug texts: a behaviour's overlay pass adds a text with its rectangle each frame it
// wants it shown, and the windowed renderer draws that frame's texts over everything. Nothing is
// kept from one frame to the next, so a text stops showing the frame its behaviour stops adding
// it; headless, the texts are only stored. The text is copied (at most kMaxText bytes), so adding
// does not allocate once the list has grown.
class DebugLabels {
public:
    static constexpr std::size_t kMaxText = 95;

    struct Label {
        float x = 0, y = 0;  // the rectangle's top-left corner, pixels from the screen's top-left
        float width = 0, height = 0;
        float fontSize = 0;  // pixels
        glm::vec4 color{1.0f};
        char text[kMaxText + 1] = {};
        std::size_t length = 0;
        std::string_view view() const { return {text, length}; }
    };

    // Upper-left aligned in the rectangle.
    static void Add(float x, float y, float width, float height, float fontSize, const glm::vec4& color,
                    std::string_view text);
    // This frame's texts, in the order they were added.
    static const std::vector<Label>& Frame();
};

}  // namespace platform
