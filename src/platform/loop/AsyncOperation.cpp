#include "platform/loop/AsyncOperation.h"

#include "platform/loop/Engine.h"

namespace platform {

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (!callback) return;
    if (done_) {
        Engine::Contain(nullptr, "AsyncOperation completion", callback);
        return;
    }
    completed_.push_back(std::move(callback));
}

void AsyncOperation::Fail() {
    if (done_) return;
    failed_ = true;
    Complete();
}

void AsyncOperation::Complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1.0f;
    // Callbacks may add callbacks (those run at once) or drop this operation: run from a moved-out list.
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& callback : callbacks) Engine::Contain(nullptr, "AsyncOperation completion", callback);
}

}  // namespace platform
