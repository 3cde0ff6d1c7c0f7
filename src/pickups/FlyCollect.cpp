#include "pickups/FlyCollect.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/loop/Time.h"
#include "platform/reflection/TypeBuilder.h"

void FlyCollect::SetupNGo(platform::SceneObject* collector, float collectDistance) {
    Collector = collector;
    CollectDistance = collectDistance;
    StartDetector();
}

void FlyCollect::StartDetector() {
    // One detector at a time: a second Setup on a pickup already waiting replaces the first.
    StopRoutine(detector_);
    detector_ = StartRoutine(Detector());
}

float FlyCollect::DistanceToTarget() const {
    const platform::SceneObject* collector = Collector.Get();
    if (!collector) return std::numeric_limits<float>::infinity();
    return glm::distance(transform().position(), collector->transform().position());
}

void FlyCollect::OnDisable() { StopAllRoutines(); }

platform::Routine FlyCollect::Detector() {
    co_await platform::EndOfFrame();
    for (;;) {
        if (!gameObject().activeInHierarchy()) co_return;
        platform::SceneObject* collector = Collector.Get();
        if (!collector) co_return;
        if (!(DistanceToTarget() < CollectDistance)) {
            co_await platform::WaitSeconds(0.5f);
            continue;
        }
        const float now = platform::Time::GameTime();
        if (flystart < 0.0f) {
            flystart = now;
            tempVel = transform().position();
        }
        progress = now - flystart;
        const float t = std::clamp(2.0f * progress, 0.0f, 1.0f);
        const glm::vec3 target = collector->transform().position();
        // At the end of the flight the pickup sits on the collector itself, not at a rounded lerp.
        transform().SetPosition(t >= 1.0f ? target : tempVel + (target - tempVel) * t);
        if (DistanceToTarget() < 0.05f) {
            gameObject().SetActive(false);
            flystart = -1.0f;
            progress = 0.0f;
            // The calls may destroy this pickup: nothing of it is touched afterwards.
            OnCollect.Invoke();
            co_return;
        }
        co_await platform::EndOfFrame();
    }
}

STRONDEL_REGISTER(FlyCollect, "FlyCollect", platform::TypeKind::Component)
    .Field("Collector", &FlyCollect::Collector)
    .Field("CollectDistance", &FlyCollect::CollectDistance)
    .Field("OnCollect", &FlyCollect::OnCollect)
    .Method("StartDetector", &FlyCollect::StartDetector);
