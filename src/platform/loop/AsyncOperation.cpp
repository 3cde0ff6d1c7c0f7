#include "platform/loop/AsyncOperation.h"

#include "platform/base/Log.h"

namespace platform {

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (!callback) return;
    if (done_) {
        callback();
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
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& callback : callbacks) {
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Exception("AsyncOperation completion", e);
        }
    }
}

}  // namespace platform
