#pragma once

#include "platform/loop/Routine.h"
#include "platform/objects/Behaviour.h"

namespace Orbek::Managers::Scene {

// Lives in the boot scene "EmptyScene": unloads every other scene but the manager scene, brings
// the manager scene up when it is missing, has the main manager initialised, and unloads the boot
// scene.
class SceneUnloader : public platform::Behaviour {
public:
    void OnStart() override;

private:
    platform::Routine Boot();
};

}  // namespace Orbek::Managers::Scene
