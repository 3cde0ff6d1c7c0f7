#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace app {

// `strondel check`: loads and validates all content; one line per problem on `out`. Content that
// is sound in itself is then booted as `strondel run` boots it, on the virtual clock: a missing
// boot scene, and any error the boot logs, are problems too, so check passes only on content that
// run can start.
class CheckCommand {
public:
    // The scene the headless run loads first (its unloader brings up the manager scene, which
    // loads the levels), and how long the trial boot runs.
    static constexpr const char* kBootScene = "EmptyScene";
    static constexpr double kBootSeconds = 3.0;

    static int Run(const CommandLine::Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace app
