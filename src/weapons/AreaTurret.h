#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/physics/Collider.h"
#include "skills/ActiveSkillSpawnEventArgs.h"
#include "skills/IncrementingProperty.h"
#include "weapons/NuzzleHolder.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

// A simpler turret: once a second it picks one enemy within 5.5 at random, turns to it and fires
// a plain AutoBullet from its next barrel. Like the turret, it stops everything it scheduled when
// it is deactivated.
class AreaTurret : public platform::Behaviour {
public:
    static constexpr float DetectionRadius = 5.5f;

    std::optional<ActiveSkillSpawnEventArgs> incomingArgs;
    std::vector<platform::Handle<platform::SceneObject>> Targets;
    platform::Handle<platform::SceneObject> TempBomb;
    glm::vec3 defautScale{1.0f};
    platform::Handle<NuzzleHolder> activenuzzle;
    std::int32_t counter = 0;
    float firerate = 0.4f;

    void SetArgs(SkillArgument* Arg);
    void Upgrade(Orbek::Managers::Events::EventArgs* args);
    void detectorsignal();
    void fire();

    void OnAwake() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void StopOwnWork();

    std::vector<platform::Handle<platform::Collider>> found_;
    std::vector<std::int32_t> delays_;
};
