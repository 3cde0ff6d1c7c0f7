#pragma once

#include <optional>
#include <string>

class WaveExecutor;

namespace app {

// The state of a run as one JSON object, for scenario dumps and the end of a headless run: the game
// state, the stored "Level", the current level's scene, the wave, the living enemies, the player's
// health, level, position and carried stack, the train's position, the rails opened ("RailCount"
// as the level counts it), the stations built, the currencies and every preference. Figures the level has no source for
// (no wave executor or player health in it) are null.
class StateDump {
public:
    // One line of JSON, without the newline. `label` names the dump ("end", or the script step).
    static std::string Json(const std::string& label);

    // The current level's wave executor, once its first wave was announced; none otherwise.
    static const WaveExecutor* Waves();
    // Living enemies of the current wave.
    static std::optional<int> LivingEnemies();
    // The damage the living enemies carry: what has accumulated towards their health plus what
    // they lost (kills show in the wave's count).
    static std::optional<float> DamageOnLivingEnemies();
    // The player's current health, when the level's player has one.
    static std::optional<float> PlayerHealth();
    // The one-based number of the current wave (0 before the first).
    static std::optional<int> WaveNumber();
};

}  // namespace app
