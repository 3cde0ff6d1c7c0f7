/*
 * Builds one JSON object per event and appends it as a line to the file at the current path. The
 * path and a warning flag are shared state that a run reset clears, so SetPath has to come after
 * the reset; until then Append returns before building anything.
 */
#include "platform/services/ServiceEventFile.h"

#include <cmath>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"

namespace platform {
namespace {

struct FileState {
    std::filesystem::path path;
    bool warned = false;
};

FileState& State() {
    static FileState state;
    return state;
}

const bool kRunReset = Engine::AddRunReset([] { State() = FileState{}; });

}  // namespace

void ServiceEventFile::SetPath(std::filesystem::path path) {
    State().path = std::move(path);
    // A new path gets its own warning, even if the previous one had already failed.
    State().warned = false;
}

const std::filesystem::path& ServiceEventFile::Path() { return State().path; }

std::filesystem::path ServiceEventFile::BesidePrefs(const std::string& prefsPath) {
    if (prefsPath.empty() || prefsPath == ":memory:") return {};
    // "saves/prefs.db" gives "saves/events.jsonl"; a bare "prefs.db" has an empty parent and gives
    // "events.jsonl" in the working directory.
    return std::filesystem::path(prefsPath).parent_path() / "events.jsonl";
}

void ServiceEventFile::Append(std::string_view service, std::string_view event, std::initializer_list<Field> fields) {
    FileState& state = State();
    if (state.path.empty()) return;
    // The ordered type writes keys in the order they are first assigned. A field that reuses a
    // key, such as "event", overwrites that value in place.
    nlohmann::ordered_json line;
    line["service"] = service;
    line["event"] = event;
    for (const Field& field : fields) {
        std::visit(
            [&line, &field](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, double>) {
                    // JSON has no infinities or NaN; such a value is recorded as null.
                    if (std::isfinite(v)) {
                        line[std::string(field.key)] = v;
                    } else {
                        line[std::string(field.key)] = nullptr;
                    }
                } else {
                    line[std::string(field.key)] = v;
                }
            },
            field.value);
    }
    // Milliseconds are plenty, and keep 0.2 from reading 0.19999999999999998.
    line["realTime"] = std::round(Time::RealTimePrecise() * 1000.0) / 1000.0;
    // Text from game code may hold invalid UTF-8: replace it rather than lose the line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    std::error_code ec;
    const auto dir = state.path.parent_path();
    // The error code is not examined: a directory that cannot be created shows up as a failed open
    // below.
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    std::ofstream out(state.path, std::ios::app | std::ios::binary);
    if (out) out << text << '\n';
    // Flushing brings a buffered write error into the stream state before it is tested.
    if (out) out.flush();
    if (!out) {
        if (!state.warned) Log::Warning("Service events: cannot write to " + state.path.string() + "; events dropped");
        state.warned = true;
        return;
    }
    state.warned = false;
}

}  // namespace platform
