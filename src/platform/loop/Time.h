#pragma once

#include <cstdint>

namespace platform {

// Frame time as the game reads it. Written only by the Engine, once per frame, so every value is
// constant within a frame. Game time is scaled: with a time scale of 0 it stands still while real
// time goes on.
class Time {
public:
    static float GameTime() { return static_cast<float>(state_.gameTime); }
    static double GameTimePrecise() { return state_.gameTime; }
    static float DeltaTime() { return static_cast<float>(state_.deltaTime); }
    static float UnscaledDeltaTime() { return static_cast<float>(state_.unscaledDeltaTime); }
    static float RealTime() { return static_cast<float>(state_.realTime); }
    static double RealTimePrecise() { return state_.realTime; }
    static float TimeScale() { return state_.timeScale; }
    static void SetTimeScale(float scale);
    static float FixedDeltaTime() { return static_cast<float>(state_.fixedDeltaTime); }
    static bool InFixedStep() { return state_.inFixedStep; }
    static std::uint64_t FrameCount() { return state_.frameCount; }
    static float MaximumDeltaTime() { return static_cast<float>(state_.maximumDeltaTime); }

    // A duration given as a float, read as the decimal it was written as: 0.1f is 0.1 s, not the
    // 0.100000001490116 s a plain widening gives, which lands just after the frame whose game time
    // reaches it (a 0.1 s timer at 60 frames per second would end in frame 7, not 6). Negative and
    // undefined durations are 0; an infinite one stays infinite (never reached).
    static double Duration(float seconds);

private:
    friend class Engine;
    struct State {
        double gameTime = 0.0;
        double deltaTime = 0.0;
        double unscaledDeltaTime = 0.0;
        double realTime = 0.0;
        float timeScale = 1.0f;
        double fixedDeltaTime = 1.0 / 50.0;
        double maximumDeltaTime = 1.0 / 3.0;
        bool inFixedStep = false;
        std::uint64_t frameCount = 0;
    };
    static State state_;
};

}  // namespace platform
