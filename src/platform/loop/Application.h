#pragma once

namespace platform {

// Application-wide settings the game asks for; the windowed frontend honours them.
class Application {
public:
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static int vSyncCount() { return vSyncCount_; }
    static void SetVSyncCount(int count) { vSyncCount_ = count < 0 ? 0 : count; }
    static bool keepScreenAwake() { return keepScreenAwake_; }
    static void SetKeepScreenAwake(bool awake) { keepScreenAwake_ = awake; }

private:
    static inline int targetFrameRate_ = -1;
    static inline int vSyncCount_ = 1;
    static inline bool keepScreenAwake_ = false;
};

}  // namespace platform
