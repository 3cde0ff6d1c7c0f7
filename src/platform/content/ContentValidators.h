#pragma once

#include <functional>
#include <string>

namespace platform {

class ContentCheck;
class SceneObject;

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

    // Checks of one scene as built (for orders of start-up, pairs of objects that must agree...):
    // each gets the scene's file and an inactive object holding the scene's roots as children,
    // while the check's trial build of that scene exists. Registered like the others.
    using SceneValidator = std::function<void(ContentCheck& check, const std::string& file, const SceneObject& scene)>;
    static bool AddSceneCheck(std::string name, SceneValidator validator);
    static void RunSceneChecks(ContentCheck& check, const std::string& file, const SceneObject& scene);
};

}  // namespace platform
