#pragma once

#include <cstdint>

namespace benchsupport {

// Number of calls to the global operator new (and new[]) so far in this process. The bench
// binary replaces the global allocation functions to count them.
std::uint64_t AllocationCount();

}  // namespace benchsupport
