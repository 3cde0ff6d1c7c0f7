#pragma once

#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "framework/events/EventArgs.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

// The callback a detecting weapon gives its query: every listener inside the circle passes its
// own object, during the raise.
using signalBack = std::function<void(platform::SceneObject&)>;

// A detection query raised with MineDetectorSignal: who is within `range` of `controllPoint`?
// The asker keeps one and refills it before every raise, so a query allocates nothing once the
// callback is bound.
class DetectorArgument : public Orbek::Managers::Events::EventArgs {
public:
    signalBack back;
    glm::vec3 controllPoint{0.0f};
    float range = 0.0f;

    DetectorArgument() = default;
    DetectorArgument(const platform::Transform& myTransform, signalBack signal, float range_);

    // The control point is the transform's position now.
    void set(const platform::Transform& myTransform, signalBack signal, float range_);
    // The same, keeping the callback already bound (no copy of a std::function per raise).
    void set(const platform::Transform& myTransform, float range_);

    // "Range:5 -  Center : (1.00, 0.00, 2.00)"
    std::string ToString() const;
};
