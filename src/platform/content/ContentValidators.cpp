/*
 * Keeps two process-wide lists of named callbacks, one for checks of the whole content and one for
 * checks of a single built scene, and runs each list in registration order against a ContentCheck
 * that collects the problems. A name only labels an unexpected failure. It is not a key, so two
 * entries sharing a name both run.
 */
#include "platform/content/ContentValidators.h"

#include <exception>
#include <utility>
#include <vector>

#include "platform/content/ContentCheck.h"
#include "platform/content/ContentError.h"

namespace platform {
namespace {

// Built on the first call, so a static initialiser in another source file can register whatever
// order the files initialise in.
std::vector<std::pair<std::string, ContentValidators::Validator>>& List() {
    static std::vector<std::pair<std::string, ContentValidators::Validator>> list;
    return list;
}

std::vector<std::pair<std::string, ContentValidators::SceneValidator>>& SceneList() {
    static std::vector<std::pair<std::string, ContentValidators::SceneValidator>> list;
    return list;
}

}  // namespace

bool ContentValidators::AddSceneCheck(std::string name, SceneValidator validator) {
    SceneList().emplace_back(std::move(name), std::move(validator));
    return true;
}

void ContentValidators::RunSceneChecks(ContentCheck& check, const std::string& file, const SceneObject& scene) {
    for (const auto& [name, validator] : SceneList()) {
        try {
            validator(check, file, scene);
        } catch (const ContentError& error) {
            check.Report(error);
        } catch (const std::exception& error) {
            check.Report(file, "", "validator '" + name + "' failed: " + error.what());
        }
    }
}

bool ContentValidators::Add(std::string name, Validator validator) {
    List().emplace_back(std::move(name), std::move(validator));
    // The constant result lets a registration be written as the initialiser of a static variable.
    return true;
}

void ContentValidators::RunAll(ContentCheck& check) {
    for (const auto& [name, validator] : List()) {
        try {
            validator(check);
        } catch (const ContentError& error) {
            check.Report(error);
        } catch (const std::exception& error) {
            check.Report("", "", "validator '" + name + "' failed: " + error.what());
        }
    }
}

std::size_t ContentValidators::Count() { return List().size(); }

}  // namespace platform
