/*
 * Looks up enumeration values by name and by number with a linear scan in the order they were
 * added, so the first match wins when a name or number was added twice.
 */
#include "platform/reflection/EnumInfo.h"

namespace platform {

bool EnumInfo::FindValue(std::string_view name, std::int64_t& out) const {
    for (const auto& [n, v] : values_) {
        if (n == name) {
            out = v;
            return true;
        }
    }
    return false;
}

bool EnumInfo::HasValue(std::int64_t value) const {
    for (const auto& entry : values_) {
        if (entry.second == value) return true;
    }
    return false;
}

// With A = 1 and B = 1, 1 gives "A"; an undeclared 7 gives "7".
std::string EnumInfo::NameOf(std::int64_t value) const {
    for (const auto& [n, v] : values_) {
        if (v == value) return n;
    }
    return std::to_string(value);
}

std::string EnumInfo::ListNames() const {
    std::string out;
    for (const auto& entry : values_) {
        if (!out.empty()) out += ", ";
        out += entry.first;
    }
    return out;
}

}  // namespace platform
