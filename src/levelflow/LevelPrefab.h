#pragma once

#include "framework/boot/QoMonoBehaviour.h"

namespace Orbek::Managers::Scene {

// Marks the root of a level template. The level manager destroys every one it finds in the
// template scene before it places the chosen template.
class LevelPrefab : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    // Logs "Initalized Level: " and the name of its object.
    void OnSceneLoadComplete() override;
    // Holds nothing to release.
    void Dispose() {}
};

}  // namespace Orbek::Managers::Scene
