#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "framework/boot/QoMonoBehaviour.h"
#include "platform/objects/Handle.h"
#include "platform/tweens/Tween.h"

namespace platform {
class Animator;
class NavMeshAgent;
}  // namespace platform

namespace Orbek::Managers::Events {
class EventArgs;
}

class IPlayerInputAdapter;
class IncrementingProperty;
class XPGainArgs;

// Walks the player character by the drag: a relative move on the navigation mesh at the levelled
// walking speed, whatever the drag length; the character faces the drag and drives its "Speed"
// animation value. In turret mode it does not walk. Holding U grants 1 experience per frame.
class PlayerControl : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    platform::Handle<platform::Animator> animator;
    // From input length to the "Speed" animation value.
    float speed = 1.0f;
    float smooth = 0.0f;
    // Walking speed in units per second, read every moving frame.
    platform::Handle<IncrementingProperty> speedMod;
    platform::Handle<platform::NavMeshAgent> agent;
    // Half-extents of the walkable rectangle around the origin: x bounds world X, y world Z.
    glm::vec2 PosLimits{0.0f};
    glm::vec3 PosTemp{0.0f};
    std::unique_ptr<XPGainArgs> XPargs;
    bool _turretmode = false;

    PlayerControl();
    ~PlayerControl() override;

    // The adapter on the player's object; none when it has none.
    IPlayerInputAdapter* InputAdapter() const;
    // Walks by `adapter` (a component implementing IPlayerInputAdapter, e.g. the autopilot) from now
    // on; false, changing nothing, when it implements none.
    bool SetInputAdapter(platform::Component& adapter);

    void OnSceneLoadComplete() override;
    void TurretMode(Orbek::Managers::Events::EventArgs* args);
    void PlayerMode(Orbek::Managers::Events::EventArgs* args);
    void Shoot(Orbek::Managers::Events::EventArgs* args);
    void clampPos();
    void Check();

    void OnStart() override;
    void OnUpdate() override;

private:
    platform::Handle<platform::Component> _inputAdapter;
    platform::Tween fade_;
};
