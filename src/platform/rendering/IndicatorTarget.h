#pragma once

#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "platform/objects/Behaviour.h"

namespace platform {

template <class T>
class UpdateList;

// Marks its object for an off-screen indicator: while enabled on an active object and the object
// is out of view, the renderer draws an arrow at the edge of the screen pointing towards it (see
// IndicatorList), with `label` beside it. The arrow's shape and position say where to look, so its
// colour only adds to that. Like world labels it has no frame callbacks: enabling and disabling
// add it to and drop it from one list that only the windowed renderer walks.
class IndicatorTarget final : public Behaviour {
public:
    glm::vec4 color{1.0f, 0.85f, 0.2f, 1.0f};
    std::string label;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class IndicatorList;
    friend class UpdateList<IndicatorTarget>;

    std::uint32_t updateSlot_ = UINT32_MAX;
};

}  // namespace platform
