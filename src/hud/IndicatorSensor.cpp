/*
 * Projects the object's position each late update, sends a detector query on a timer while the
 * point is out of view, then switches the indicator. The query is an event whose argument carries
 * the position, the range and a callback; a listener answers by calling it, which sets enemyIn.
 */
#include "hud/IndicatorSensor.h"

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/loop/Time.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Strondel {

platform::Camera* IndicatorSensor::cam() {
    if (platform::Camera* c = _cam.Get()) return c;
    return platform::Camera::Main();
}

bool IndicatorSensor::InView(const glm::vec3& p, int width, int height) {
    // Depth 0: the camera's plane, where no projection exists.
    if (p.z == 0.0f) return false;
    return p.x > 0.0f && p.x < static_cast<float>(width) && p.y > 0.0f && p.y < static_cast<float>(height);
}

void IndicatorSensor::returningEnemy(platform::SceneObject&) { enemyIn = true; }

void IndicatorSensor::OnLateUpdate() {
    if (platform::Camera* c = cam()) {
        // Without a camera this is skipped and insideTheView keeps its last value.
        insideTheView = InView(c->WorldToScreenPoint(transform().position()), c->pixelWidth(), c->pixelHeight());
    }
    const float now = platform::Time::GameTime();
    // With lastCheck at 0 and checkFreq at 1, the first query waits until game time passes 1 s;
    // one sent at 1.02 holds the next back until after 2.02.
    if (!insideTheView && now - lastCheck > checkFreq) {
        lastCheck = now;
        if (!darg) {
            darg = std::make_unique<DetectorArgument>();
            // The callback holds a handle, so a call after the sensor is gone finds null and does
            // nothing.
            const platform::Handle<IndicatorSensor> self(this);
            darg->set(
                transform(),
                [self](platform::SceneObject& enemy) {
                    if (IndicatorSensor* sensor = self.Get()) sensor->returningEnemy(enemy);
                },
                range);
        } else {
            darg->controllPoint = transform().position();
            darg->range = range;
        }
        // Cleared before the event, because answers only set it; clearing afterwards would wipe
        // those given during the call.
        enemyIn = false;
        Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
        if (auto* bus = main ? main->EventManager() : nullptr)
            bus->InvokeEvent(EventTypes::MineDetectorSignal, darg.get());
    }
    platform::IndicatorTarget* target = indicatorTarget.Get();
    if (!target) return;
    const bool shown = enemyIn && !insideTheView;
    if (target->enabled() != shown) target->SetEnabled(shown);
}

STRONDEL_REGISTER(IndicatorSensor, "IndicatorSensor", platform::TypeKind::Component)
    .Field("indicatorTarget", &IndicatorSensor::indicatorTarget)
    .Field("_cam", &IndicatorSensor::_cam)
    .Field("checkFreq", &IndicatorSensor::checkFreq)
    .Field("range", &IndicatorSensor::range);

}  // namespace Orbek::Strondel
