#pragma once

#include <functional>
#include <vector>

namespace platform {

// Work that completes on a later frame (a scene load or unload). Routines can wait for it.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    // Done without doing its work (a scene whose build failed); the error is in the log.
    bool failed() const { return failed_; }
    float progress() const { return progress_; }
    // Runs `callback` when the operation completes (at once when it already has), inside a
    // containment point: whatever it throws is logged and the other callbacks still run.
    void OnCompleted(std::function<void()> callback);

    void SetProgress(float progress) { progress_ = progress; }
    void Complete();
    void Fail();

private:
    bool done_ = false;
    bool failed_ = false;
    float progress_ = 0.0f;
    std::vector<std::function<void()>> completed_;
};

}  // namespace platform
