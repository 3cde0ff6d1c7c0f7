#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace app {

// `strondel play`: the game in a desktop window on the real clock. The mouse (or a finger) is the
// pointer, keys feed the developer keys, F11 toggles fullscreen and F1 the developer overlay.
// Focus loss and minimising reach the game as the app's focus and pause callbacks.
class PlayCommand {
public:
    // Whether a window can be shown here (DISPLAY or WAYLAND_DISPLAY is set).
    static bool DisplayPresent();
    // 0 once the window is closed; 1 when no window or GL context can be had.
    static int Run(const CommandLine::Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace app
