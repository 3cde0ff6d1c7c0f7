#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace app {

// `strondel check`: loads and validates all content; one line per problem on `out`.
class CheckCommand {
public:
    static int Run(const CommandLine::Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace app
