#pragma once

#include <glm/vec3.hpp>

#include "platform/loop/Routine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/EventList.h"

// A pickup that flies to its collector once the collector comes closer than CollectDistance, in
// a straight line covered in 0.5 s whatever the distance (following a collector that moves), and
// is collected on arrival: its object deactivates (a pooled pickup goes home) and OnCollect runs.
// While idle it tests the distance twice a second; only a flight works every frame.
class FlyCollect : public platform::Behaviour {
public:
    platform::Handle<platform::SceneObject> Collector;
    // Game time at which the current flight began; negative while no flight is under way.
    float flystart = -1.0f;
    float progress = 0.0f;
    float CollectDistance = 0.0f;
    // Where the current flight began.
    glm::vec3 tempVel{0.0f};
    platform::EventList OnCollect;

    // Stores both and starts the detector.
    void SetupNGo(platform::SceneObject* collector, float collectDistance);
    // Starts the detector with the collector and distance already set (the fliers' Setup).
    void StartDetector();
    // Straight-line 3D distance to the collector; none gives an infinite distance.
    float DistanceToTarget() const;

    // Disabling stops the detector; enabling again does not restart it.
    void OnDisable() override;

private:
    platform::Routine Detector();
    platform::RoutineId detector_;
};
