#pragma once

#include <memory>

#include "platform/cameras/Camera.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/rendering/IndicatorTarget.h"
#include "skills/DetectorArgument.h"

namespace Orbek::Strondel {

// Marks its object at the screen's edge while it is out of view and enemies are near it. While
// out of view it asks the enemies through MineDetectorSignal, at most once per `checkFreq`
// seconds, whether any is within `range`; the indicator target is enabled exactly while an enemy
// answered the last query and the object is out of view. In view it sends no queries and the last
// answer stands.
//
// In view means projecting strictly inside the screen. A point behind the camera can project
// inside it too and then counts as in view, as the projection says; a point exactly in the
// camera's plane cannot be projected and counts as out of view.
class IndicatorSensor : public platform::Behaviour {
public:
    std::unique_ptr<DetectorArgument> darg;
    platform::Handle<platform::IndicatorTarget> indicatorTarget;
    platform::Handle<platform::Camera> _cam;
    float lastCheck = 0.0f;
    float checkFreq = 1.0f;
    float range = 4.0f;
    bool enemyIn = false;
    bool insideTheView = false;

    // `_cam`, or the main camera when it is unset.
    platform::Camera* cam();
    void returningEnemy(platform::SceneObject& enemy);
    void OnLateUpdate() override;

    // Whether a screen point (pixels, z the depth) lies strictly inside a screen of that size.
    static bool InView(const glm::vec3& screenPoint, int width, int height);
};

}  // namespace Orbek::Strondel
