#pragma once

#include <string>

namespace app {

// The state of a run as one JSON object, for scenario dumps and the end of a headless run: the game
// state, the stored "Level", the current level's scene, the wave, the living enemies, the player's
// health and level, the currencies and every preference. Figures the game has no source for yet
// (no wave executor or player health in the level) are null.
class StateDump {
public:
    // One line of JSON, without the newline. `label` names the dump ("end", or the script step).
    static std::string Json(const std::string& label);
};

}  // namespace app
