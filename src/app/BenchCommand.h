#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace app {

// `strondel bench horde`: the shipped game headless on the virtual clock, the first level with
// its waves stopped and N pooled enemies chasing the player; prints milliseconds per frame split
// into physics, navigation and behaviours, heap allocations per frame, and the same chase with
// every agent on plain DetourCrowd as the navigation reference.
class BenchCommand {
public:
    static int Run(const CommandLine::Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace app
