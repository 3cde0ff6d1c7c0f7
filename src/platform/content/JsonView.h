#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Read-only view of one value of a parsed content document. Field codecs read through it, so
// no header needs the JSON library. A default view (or a missing member) reads as null.
class JsonView {
public:
    enum class Kind { Null, Bool, Integer, Number, String, Array, Object };

    JsonView() = default;
    // Wraps a value of the content loader's JSON type (only platform .cpp files make these).
    static JsonView FromNative(const void* value) { return JsonView(value); }
    const void* native() const { return value_; }

    Kind kind() const;
    bool IsNull() const { return kind() == Kind::Null; }
    bool IsBool() const { return kind() == Kind::Bool; }
    // Integers and other numbers alike.
    bool IsNumber() const { return kind() == Kind::Integer || kind() == Kind::Number; }
    bool IsInteger() const { return kind() == Kind::Integer; }
    bool IsString() const { return kind() == Kind::String; }
    bool IsArray() const { return kind() == Kind::Array; }
    bool IsObject() const { return kind() == Kind::Object; }
    // "a number", "a string", "an object", ...: the words of content error messages.
    static const char* KindName(Kind kind);
    const char* KindName() const { return KindName(kind()); }

    // Each accessor expects the matching kind (check first); a mismatch yields false, 0 or "".
    bool AsBool() const;
    double AsDouble() const;
    // True when the value is an integer, or a number with no fractional part, that fits.
    bool TryInt64(std::int64_t& out) const;
    std::string AsString() const;

    // Arrays and objects: number of elements or members.
    std::size_t size() const;
    JsonView operator[](std::size_t index) const;
    bool Has(std::string_view key) const;
    JsonView Get(std::string_view key) const;
    // Member names of an object, in document order.
    std::vector<std::string> Keys() const;
    // The index-th member of an object (document order): its key and its value.
    std::string KeyAt(std::size_t index) const;
    JsonView ValueAt(std::size_t index) const;

    // Compact text of the value for messages: at most about 60 characters, however large or deep
    // the value is.
    std::string Dump() const;

private:
    explicit JsonView(const void* value) : value_(value) {}
    const void* value_ = nullptr;
};

}  // namespace platform
