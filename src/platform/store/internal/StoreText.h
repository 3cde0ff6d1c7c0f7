#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How the store's messages show paths and SQLite's diagnostics.

namespace platform {
namespace prefs_internal {

// A path in a message: quoted, and cut in the middle when it is too long to read.
inline std::string Quote(std::string_view text) {
    constexpr std::size_t kMaxShown = 160;
    constexpr std::size_t kKept = 70;
    std::string quoted = "'";
    if (text.size() <= kMaxShown) {
        quoted += text;
    } else {
        quoted += text.substr(0, kKept);
        quoted += "...";
        quoted += text.substr(text.size() - kKept);
    }
    quoted += '\'';
    return quoted;
}

// A multi-line diagnostic on one line, cut to a readable length.
inline std::string Summary(std::string text) {
    constexpr std::size_t kMaxLength = 200;
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    if (text.size() > kMaxLength) {
        text.resize(kMaxLength);
        text += "...";
    }
    return text;
}

}  // namespace prefs_internal
}  // namespace platform
