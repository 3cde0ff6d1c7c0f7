#pragma once

#include <glm/vec4.hpp>

// One entry of a colour palette: the colour of the blocks and the two ends of the background's
// vertical gradient.
struct ColorBP {
    glm::vec4 blockColor{1.0f};
    glm::vec4 TopColor{1.0f};
    glm::vec4 BottomColor{1.0f};
};
