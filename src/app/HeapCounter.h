#pragma once

#include <atomic>
#include <cstdint>

namespace app {

// Calls to the global operator new, for the benchmarks. Only the `strondel` program counts them
// (its main replaces the allocation functions and installs its counter); in any other binary
// that links the application, Counting() is false.
class HeapCounter {
public:
    static void Install(const std::atomic<std::uint64_t>* counter) { counter_ = counter; }
    static bool Counting() { return counter_ != nullptr; }
    static std::uint64_t Count() { return counter_ ? counter_->load(std::memory_order_relaxed) : 0; }

private:
    static inline const std::atomic<std::uint64_t>* counter_ = nullptr;
};

}  // namespace app
