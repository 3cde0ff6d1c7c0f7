#pragma once

#include <functional>
#include <string>

namespace platform {

class ContentCheck;

// Checks that go beyond the shape of single files (the pool table against PoolID, a level count
// of at least one, ...). Each registers once, from a static initialiser:
//   static const bool registered = platform::ContentValidators::Add("pool table", [](ContentCheck& check) {...});
// and runs after all content has loaded, in `strondel check` and at start-up.
class ContentValidators {
public:
    using Validator = std::function<void(ContentCheck& check)>;

    static bool Add(std::string name, Validator validator);
    // A validator that throws is reported as a problem of its own; the others still run.
    static void RunAll(ContentCheck& check);
    static std::size_t Count();
};

}  // namespace platform
