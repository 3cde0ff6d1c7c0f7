#pragma once

namespace app {

// The skills of the horde bench's casting runs: the player gains an area skill ("SHOCK WAVE",
// one hit with a push) and a damage-over-time skill ("POISON CLOUD"), as a level-up choice gives
// them, so they cast on their cool-downs through the whole measure. Their damage is set to 0 so
// the horde stays whole: every cast still reaches every enemy, tests it and hits those inside.
class BenchSkills {
public:
    BenchSkills() = delete;
    static constexpr const char* kArea = "SHOCK WAVE";
    static constexpr const char* kDot = "POISON CLOUD";
    // Throws BenchCommand's error (a std::runtime_error) when the content lacks either skill.
    static void Give();
};

}  // namespace app
