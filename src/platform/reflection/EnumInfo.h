#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace platform {

// An enumeration known to content: its values by name. Content gives a value by name or by number;
// anything that is not a declared value is rejected.
class EnumInfo {
public:
    EnumInfo(std::type_index type, std::string name, std::string fullName)
        : type_(type), name_(std::move(name)), fullName_(std::move(fullName)) {}

    std::type_index type() const { return type_; }
    const std::string& name() const { return name_; }
    const std::string& fullName() const { return fullName_; }
    const std::vector<std::pair<std::string, std::int64_t>>& values() const { return values_; }

    void AddValue(std::string name, std::int64_t value) { values_.emplace_back(std::move(name), value); }
    bool FindValue(std::string_view name, std::int64_t& out) const;
    bool HasValue(std::int64_t value) const;
    // The name of a value, or its number as text when it has none.
    std::string NameOf(std::int64_t value) const;
    // "None, Tap, HoldDown": for error messages.
    std::string ListNames() const;

private:
    std::type_index type_;
    std::string name_;
    std::string fullName_;
    std::vector<std::pair<std::string, std::int64_t>> values_;
};

}  // namespace platform
