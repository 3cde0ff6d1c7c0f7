/*
 * Keeps named checks in one process-wide list and runs them in the order they were added, turning
 * a standard exception from one into a reported problem so that the next still runs.
 */
#include "platform/content/ContentValidators.h"

#include <exception>
#include <utility>
#include <vector>

#include "platform/content/ContentCheck.h"
#include "platform/content/ContentError.h"

namespace platform {
namespace {

// The function-local static is built on the first call, so Add works from static initialisers in
// whatever order they run.
std::vector<std::pair<std::string, ContentValidators::Validator>>& List() {
    static std::vector<std::pair<std::string, ContentValidators::Validator>> list;
    return list;
}

}  // namespace

bool ContentValidators::Add(std::string name, Validator validator) {
    List().emplace_back(std::move(name), std::move(validator));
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
