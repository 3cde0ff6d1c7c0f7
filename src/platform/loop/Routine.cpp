/*
 * Recycles the memory of coroutine frames and turns timed waits into deadlines. A frame's size
 * picks a free list; operator new takes a block from it before asking the heap, and operator
 * delete puts the block back. The await_suspend functions store the wait in the promise for the
 * scheduler to read.
 */
#include <cstddef>
#include <new>
#include <vector>

#include "platform/loop/Routine.h"
#include "platform/loop/Time.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STRONDEL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define STRONDEL_ASAN 1
#endif

#ifdef STRONDEL_ASAN
#include <sanitizer/asan_interface.h>
// A frame waiting in a free list is poisoned, so the sanitizer reports a use of a finished routine's
// frame as it would a use of freed memory.
#define STRONDEL_POISON_FRAME(memory, size) ASAN_POISON_MEMORY_REGION(memory, size)
#define STRONDEL_UNPOISON_FRAME(memory, size) ASAN_UNPOISON_MEMORY_REGION(memory, size)
#else
#define STRONDEL_POISON_FRAME(memory, size) static_cast<void>(0)
#define STRONDEL_UNPOISON_FRAME(memory, size) static_cast<void>(0)
#endif

namespace platform {
namespace {

// Free lists of coroutine frames by 64-byte size class; frames larger than the biggest class go
// to the general heap.
constexpr std::size_t kClassSize = 64;
// List 0 stays empty because a frame's size is above zero, so lists 1 to 31 serve frames up to
// 1984 bytes; 1985 bytes round up to class 32 and go to the heap.
constexpr std::size_t kClasses = 32;

struct FreeLists {
    std::vector<void*> lists[kClasses];
    ~FreeLists() {
        for (std::size_t cls = 0; cls < kClasses; ++cls) {
            for (void* memory : lists[cls]) {
                STRONDEL_UNPOISON_FRAME(memory, cls * kClassSize);
                ::operator delete(memory);
            }
        }
    }
};

std::vector<void*>& FreeList(std::size_t cls) {
    static FreeLists freeLists;
    return freeLists.lists[cls];
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    // operator delete repeats this rounding, and the two must agree or a block lands in a list of
    // the wrong size.
    const std::size_t cls = (size + kClassSize - 1) / kClassSize;
    if (cls >= kClasses) return ::operator new(size);
    auto& list = FreeList(cls);
    if (!list.empty()) {
        void* memory = list.back();
        list.pop_back();
        STRONDEL_UNPOISON_FRAME(memory, cls * kClassSize);
        return memory;
    }
    // The whole class size is allocated, 128 bytes for a frame of 100, so the block fits any later
    // frame of its class.
    return ::operator new(cls* kClassSize);
}

void Routine::promise_type::operator delete(void* memory, std::size_t size) noexcept {
    const std::size_t cls = (size + kClassSize - 1) / kClassSize;
    if (cls >= kClasses) {
        ::operator delete(memory);
        return;
    }
    auto& list = FreeList(cls);
    // Growing the list can throw, which must not leave this noexcept function; the block then goes
    // back to the heap.
    try {
        list.push_back(memory);
    } catch (...) {
        ::operator delete(memory);
        return;
    }
    STRONDEL_POISON_FRAME(memory, cls * kClassSize);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait{};
    h.promise().wait.kind = RoutineWait::Kind::GameSeconds;
    // The deadline is absolute: 0.5 s begun at game time 2.0 ends at 2.5.
    h.promise().wait.until = Time::GameTimePrecise() + Time::Duration(seconds);
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait{};
    h.promise().wait.kind = RoutineWait::Kind::RealSeconds;
    h.promise().wait.until = Time::RealTimePrecise() + Time::Duration(seconds);
}

}  // namespace platform
