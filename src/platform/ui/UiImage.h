#pragma once

#include <glm/vec4.hpp>

#include "platform/content/Sprite.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"

namespace platform {

// A picture (or a plain colour when no sprite is set) filling its object's UiRect. A Filled image
// shows only `fillAmount` (0 to 1) of itself: Horizontal from the left (fillOrigin 0) or the right
// (1); Vertical from the bottom (0) or the top (1); Radial360 as a pie starting at the bottom (0),
// right (1), top (2) or left (3), clockwise or not. The image is hit by the pointer when
// `raycastTarget` is set and its groups block the pointer (its colour's alpha does not matter).
class UiImage final : public Behaviour {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Handle<Sprite> sprite;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Use SetFillAmount, which clamps; a value outside [0, 1] reads as the nearest end, NaN as 0.
    float fillAmount = 1.0f;
    bool raycastTarget = true;

    void SetSprite(Handle<Sprite> value) { sprite = value; }
    void SetColor(const glm::vec4& value) { color = value; }
    void SetFillAmount(float value);
};

}  // namespace platform
