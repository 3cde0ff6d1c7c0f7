#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"

namespace Orbek::Strondel {

// Hides a how-to-walk hint once the player has walked: when the object tagged `playerTag` is
// `distance` or more away from where it stood when the hint appeared, the hint's object is
// deactivated. It watches the player, not the pointer, so the hint goes whoever drives (a finger,
// a game controller, the autopilot). It shows again only when something shows it again.
class WalkHint : public platform::Behaviour {
public:
    std::string playerTag = "Player";
    float distance = 1.0f;

    void OnEnable() override;
    void OnLateUpdate() override;

private:
    // The player, found again when it is gone (a new level's); null when there is none.
    platform::SceneObject* Player();

    platform::Handle<platform::SceneObject> player_;
    glm::vec3 start_{0.0f};
    bool started_ = false;
};

}  // namespace Orbek::Strondel
