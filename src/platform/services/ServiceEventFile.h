#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// Where the local analytics and social-SDK backends record their calls: one JSON object per line,
// appended to one file in the data directory, next to the preferences store. Each line is
// {"service":"analytics","event":"progression",...fields...,"realTime":12.5}, with the run's real
// time in seconds, to the millisecond (so lines from a run on the virtual clock are reproducible).
//
// The path is set at start-up, after the Engine is created: each new Engine starts a run with no
// path, and with no path (every test that does not set one) nothing is written. A line that cannot be written is
// dropped with one warning naming the file (again only after a later write succeeds). The file is opened, appended to
// and closed for each line: events are rare, and a killed process loses nothing already written.
class ServiceEventFile {
public:
    static void SetPath(std::filesystem::path path);
    static const std::filesystem::path& Path();
    // "<directory of the store>/events.jsonl"; empty for ":memory:" or an empty path.
    static std::filesystem::path BesidePrefs(const std::string& prefsPath);

    using Value = std::variant<std::string_view, std::int64_t, double, bool>;
    struct Field {
        std::string_view key;
        Value value;
    };
    // Appends one line (nothing without a path).
    static void Append(std::string_view service, std::string_view event, std::initializer_list<Field> fields = {});
};

}  // namespace platform
