#pragma once

// The game's sounds; the audio table holds one entry per value, in this order.
enum class AudioID : int {
    Collect = 0,
    Put = 1,
    Throw = 2,
};

inline constexpr int kAudioIDCount = 3;
