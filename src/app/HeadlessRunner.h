#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace app {

// `strondel run --headless`: the game without a window, on the virtual clock. Boots the scene
// "ManagerScene", runs frames for the asked time and prints a JSON summary on `out`.
class HeadlessRunner {
public:
    static int Run(const CommandLine::Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace app
