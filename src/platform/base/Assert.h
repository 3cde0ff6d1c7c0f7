#pragma once

// STRONDEL_ASSERT(condition): an invariant of the engine layer itself ("this cannot happen": a live
// entry is a behaviour, a count never goes below zero, a slot is free before it is reused). Checked
// in Debug and sanitizer builds, where a failure names the condition and stops the process; compiled
// out of Release builds (NDEBUG), where it costs nothing and evaluates nothing.
//
// Three kinds of failure, three answers. Bad content or data met by game code is logged and the
// game goes on (platform/objects/Report.h: "Type name: message", once where a frame would repeat
// it). Misuse of an engine operation is a PlatformError, contained and logged at the containment
// point around the callback that made it. A broken invariant of the engine itself is this
// assertion.
#ifdef NDEBUG
#define STRONDEL_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#else
#define STRONDEL_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::platform::AssertionFailed(#condition, __FILE__, __LINE__))
#endif

namespace platform {

[[noreturn]] void AssertionFailed(const char* condition, const char* file, int line);

}  // namespace platform
