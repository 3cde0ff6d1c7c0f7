#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace app {

// `strondel screenshot --out F.png`: the game booted as the headless run boots it, run on the
// virtual clock, its last frame drawn off-screen and written as PNG.
class ScreenshotCommand {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    static int Run(const CommandLine::Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace app
