#pragma once

#include "platform/cameras/internal/CameraSystem.h"
#include "platform/input/internal/InputState.h"
#include "platform/navigation/internal/NavigationSystem.h"
#include "platform/physics/internal/PhysicsWorld.h"
#include "platform/presentation/internal/AnimatorSystem.h"
#include "platform/presentation/internal/ParticleSystems.h"
#include "platform/tweens/internal/TweenSystem.h"
#include "platform/ui/internal/UiSystem.h"

namespace platform {

// The systems of one Engine, built with it and freed after its scenes, so every component that
// leaves on the way out still finds the system it was part of. Engine::RunFrame calls each by
// name; each system's Get() is the running engine's.
class EngineSystems {
public:
    InputState input;
    PhysicsWorld physics;
    TweenSystem tweens;
    UiSystem ui;
    NavigationSystem navigation;
    AnimatorSystem animators;
    ParticleSystems particles;
    CameraSystem cameras;
};

}  // namespace platform
