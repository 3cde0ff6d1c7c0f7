#pragma once

#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "framework/events/EventArgs.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

// The answer of a detector listener: the scene object that found itself inside the query.
using signalBack = std::function<void(platform::SceneObject&)>;

// A detection query raised with MineDetectorSignal: every detector listener closer than `range` to
// `controllPoint` calls `back` with its own object, before the raise returns. The asker keeps one
// record and refills it with `set`, so a query allocates nothing once its callback is stored.
class DetectorArgument : public Orbek::Managers::Events::EventArgs {
public:
    signalBack back;
    glm::vec3 controllPoint{0.0f};
    float range = 0.0f;

    DetectorArgument() = default;
    DetectorArgument(const platform::Transform& myTransform, signalBack signal, float range);
    // The centre is the transform's position at this moment.
    void set(const platform::Transform& myTransform, signalBack signal, float range);

    // "Range:<range> -  Center : (x, y, z)"
    std::string ToString() const;
};
