#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// The `strondel` program: parses the command line and runs the command. Returns the exit code:
// 0 done, 2 bad flags or bad content, 1 any other failure.
class AppMain {
public:
    static int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
};

}  // namespace app
