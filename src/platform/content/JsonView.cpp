/*
 * Answers typed questions about one JSON value held as an untyped pointer, which Native turns back
 * into the library's type. A view owns nothing, so the document must outlive it and stay
 * unmodified. A null pointer, a wrong kind, a missing key or an index past the end gives a neutral
 * result instead of an exception, so lookups chain: Get("a").Get("b") is null when "a" is absent.
 */
#include "platform/content/JsonView.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// The cast cannot check its input: the pointer must have come from an ordered_json value.
const Json* Native(const void* value) { return static_cast<const Json*>(value); }

constexpr std::size_t kDumpLimit = 60;
// One character more than is shown, so the printer knows when it had to stop.
constexpr std::size_t kPrintLimit = kDumpLimit + 1;

// Appends the value's compact text until `out` is longer than the limit. Each level writes a
// character before it descends, so the recursion ends within kPrintLimit levels whatever the
// value's depth.
void Print(const Json& j, std::string& out) {
    if (out.size() >= kPrintLimit) return;
    if (j.is_array()) {
        out += '[';
        bool first = true;
        for (const Json& element : j) {
            // Tested per element so a wide array stops early too. The closing bracket is then
            // missing, which never shows because Dump cuts any text this long.
            if (out.size() >= kPrintLimit) return;
            if (!first) out += ',';
            first = false;
            Print(element, out);
        }
        out += ']';
    } else if (j.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (out.size() >= kPrintLimit) return;
            if (!first) out += ',';
            first = false;
            // Going through a Json string quotes and escapes the key. The replace handler
            // substitutes invalid UTF-8, where the default one would throw.
            out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
            out += ':';
            Print(it.value(), out);
        }
        out += '}';
    } else {
        // A scalar is appended whole, so one long string can overshoot the limit; Dump trims it.
        out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

}  // namespace

JsonView::Kind JsonView::kind() const {
    const Json* j = Native(value_);
    if (!j) return Kind::Null;
    switch (j->type()) {
        case Json::value_t::boolean:
            return Kind::Bool;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return Kind::Integer;
        case Json::value_t::number_float:
            return Kind::Number;
        case Json::value_t::string:
            return Kind::String;
        case Json::value_t::array:
            return Kind::Array;
        case Json::value_t::object:
            return Kind::Object;
        default:
            return Kind::Null;
    }
}

const char* JsonView::KindName(Kind kind) {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a boolean";
        case Kind::Integer:
        case Kind::Number:
            return "a number";
        case Kind::String:
            return "a string";
        case Kind::Array:
            return "an array";
        case Kind::Object:
            return "an object";
    }
    return "?";
}

bool JsonView::AsBool() const {
    const Json* j = Native(value_);
    return j && j->is_boolean() && j->get<bool>();
}

// Integers convert as well, but beyond 2^53 they may be rounded; TryInt64 keeps them exact.
double JsonView::AsDouble() const {
    const Json* j = Native(value_);
    return j && j->is_number() ? j->get<double>() : 0.0;
}

bool JsonView::TryInt64(std::int64_t& out) const {
    const Json* j = Native(value_);
    if (!j) return false;
    // The library counts unsigned values as integers too, so the second test leaves only the
    // signed ones here.
    if (j->is_number_integer() && !j->is_number_unsigned()) {
        out = j->get<std::int64_t>();
        return true;
    }
    if (j->is_number_unsigned()) {
        const auto u = j->get<std::uint64_t>();
        // 9223372036854775807 still fits; 9223372036854775808 is refused rather than wrapping to a
        // negative number.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (j->is_number_float()) {
        const double d = j->get<double>();
        // Converting an out-of-range double to an integer is undefined, so the bound sits a little
        // below 2^63 (about 9.22e18). 3.0 gives 3, while 3.5 and 1e19 return false and leave out
        // untouched.
        if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 9.0e18) return false;
        out = static_cast<std::int64_t>(d);
        return true;
    }
    return false;
}

std::string JsonView::AsString() const {
    const Json* j = Native(value_);
    return j && j->is_string() ? j->get<std::string>() : std::string();
}

std::size_t JsonView::size() const {
    const Json* j = Native(value_);
    return j && (j->is_array() || j->is_object()) ? j->size() : 0;
}

JsonView JsonView::operator[](std::size_t index) const {
    const Json* j = Native(value_);
    if (!j || !j->is_array() || index >= j->size()) return JsonView();
    return JsonView(&(*j)[index]);
}

bool JsonView::Has(std::string_view key) const {
    const Json* j = Native(value_);
    return j && j->is_object() && j->find(key) != j->end();
}

JsonView JsonView::Get(std::string_view key) const {
    const Json* j = Native(value_);
    if (!j || !j->is_object()) return JsonView();
    auto it = j->find(key);
    return it == j->end() ? JsonView() : JsonView(&*it);
}

std::vector<std::string> JsonView::Keys() const {
    std::vector<std::string> out;
    const Json* j = Native(value_);
    if (!j || !j->is_object()) return out;
    for (auto it = j->begin(); it != j->end(); ++it) out.push_back(it.key());
    return out;
}

std::string JsonView::KeyAt(std::size_t index) const {
    const Json* j = Native(value_);
    if (!j || !j->is_object() || index >= j->size()) return {};
    // An ordered_json object is stored as a vector of key and value pairs, so the index-th member
    // is reached directly, without walking the ones before it.
    const auto& members = j->get_ref<const Json::object_t&>();
    return (members.begin() + static_cast<std::ptrdiff_t>(index))->first;
}

JsonView JsonView::ValueAt(std::size_t index) const {
    const Json* j = Native(value_);
    if (!j || !j->is_object() || index >= j->size()) return JsonView();
    const auto& members = j->get_ref<const Json::object_t&>();
    return JsonView(&(members.begin() + static_cast<std::ptrdiff_t>(index))->second);
}

std::string JsonView::Dump() const {
    const Json* j = Native(value_);
    if (!j) return "null";
    std::string text;
    Print(*j, text);
    // 60 bytes pass unchanged; 61 or more become the first 57 plus three dots, 60 again.
    if (text.size() > kDumpLimit) text = text.substr(0, kDumpLimit - 3) + "...";
    return text;
}

}  // namespace platform
