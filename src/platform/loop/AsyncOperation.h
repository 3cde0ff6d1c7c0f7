#pragma once

#include <functional>
#include <vector>

namespace platform {

// Work that completes on a later frame (a scene load or unload). Routines can wait for it.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    // Runs `callback` when the operation completes (at once when it already has).
    void OnCompleted(std::function<void()> callback);

    void SetProgress(float progress) { progress_ = progress; }
    void Complete();

private:
    bool done_ = false;
    float progress_ = 0.0f;
    std::vector<std::function<void()>> completed_;
};

}  // namespace platform
