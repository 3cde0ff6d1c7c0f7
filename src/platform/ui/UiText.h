#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "platform/objects/Behaviour.h"

namespace platform {

// A text label laid out in its object's UiRect. `fontSize` is in canvas units (the draw list
// gives it in pixels). Labels do not take the pointer unless `raycastTarget` is set.
class UiText final : public Behaviour {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    std::string text;
    float fontSize = 36.0f;
    glm::vec4 color{0.2f, 0.2f, 0.2f, 1.0f};
    Alignment alignment = Alignment::UpperLeft;
    bool raycastTarget = false;

    void SetText(std::string value) { text = std::move(value); }
    void SetColor(const glm::vec4& value) { color = value; }
};

}  // namespace platform
