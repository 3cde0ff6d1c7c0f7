#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

// First-in first-out queue on one growable ring of slots: once it has grown to its working size,
// pushing and popping allocate nothing (a deque keeps freeing and allocating its blocks).
template <class T>
class RingQueue {
public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }

    void push_back(T value) {
        if (count_ == slots_.size()) Grow();
        slots_[(head_ + count_) % slots_.size()] = std::move(value);
        ++count_;
    }
    template <class... Args>
    void emplace_back(Args&&... args) {
        push_back(T(std::forward<Args>(args)...));
    }
    T& front() { return slots_[head_]; }
    const T& front() const { return slots_[head_]; }
    void pop_front() {
        slots_[head_] = T{};
        head_ = (head_ + 1) % slots_.size();
        --count_;
    }
    // Element i counted from the front.
    const T& operator[](std::size_t i) const { return slots_[(head_ + i) % slots_.size()]; }
    void clear() {
        while (!empty()) pop_front();
    }

private:
    void Grow() {
        std::vector<T> bigger(slots_.empty() ? 8 : slots_.size() * 2);
        for (std::size_t i = 0; i < count_; ++i) bigger[i] = std::move(slots_[(head_ + i) % slots_.size()]);
        slots_ = std::move(bigger);
        head_ = 0;
    }

    std::vector<T> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace platform
