#pragma once

#include <string>
#include <vector>

#include "platform/objects/Behaviour.h"

namespace Orbek::Utility {

// When it starts, replaces every loaded scene with one of `sceneNames` picked by the stored
// "Level": the first when there is none, else entry "Level" mod the number of names (taken
// non-negative). No scene of the level flow depends on it.
class SceneLoader : public platform::Behaviour {
public:
    std::vector<std::string> sceneNames;

    void OnStart() override;
};

}  // namespace Orbek::Utility
