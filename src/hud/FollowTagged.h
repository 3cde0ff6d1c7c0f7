#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"

namespace Orbek::Strondel {

// Carries the HUD that belongs over a level object (the player's bar and number, the boss's, the
// marker of the train) from the manager scene: every frame after the updates it moves to the
// object tagged `tag` (plus `offset`). Its children are shown only while there is such an object,
// so they start, register and draw with each new level's object and stop with it. Looking for the
// object costs a search of the scenes, so while there is none it looks twice a second.
class FollowTagged : public platform::Behaviour {
public:
    std::string tag = "Player";
    glm::vec3 offset{0.0f};

    platform::SceneObject* Target() const { return target_.Get(); }

    void OnStart() override;
    void OnLateUpdate() override;

    static constexpr float kLookupEvery = 0.5f;

private:
    void ShowChildren(bool shown);

    platform::Handle<platform::SceneObject> target_;
    float nextLookup_ = 0.0f;
};

}  // namespace Orbek::Strondel
