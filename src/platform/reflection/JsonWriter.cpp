/*
 * Builds JSON text by appending to a string the caller owns, so a failure leaves whatever was
 * already written in place. Values pass through BeforeValue, which places commas from one flag per
 * open container and a flag set by Key. WriteRecord walks the fields of a registered type and
 * hands each to its own writer, which calls back into this class. Scopes keep a separate stack of
 * path segments, read only when a message is built. Begin and End calls must pair up, because each
 * End pops the flag its Begin pushed.
 */
#include "platform/reflection/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/base/PlatformError.h"
#include "platform/content/ContentError.h"
#include "platform/reflection/TypeRegistry.h"

namespace platform {
namespace {

template <class N>
void AppendNumber(std::string& out, N value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;  // the buffer holds any shortest form
    // to_chars adds no terminating zero; the end pointer it returns is the only mark of the
    // length.
    out.append(buffer, end);
}

}  // namespace

JsonWriter::JsonWriter(std::string subject, std::string& out) : subject_(std::move(subject)), out_(out) {}

JsonWriter::Scope::Scope(JsonWriter& writer, std::string_view key) : writer_(writer) {
    writer_.segments_.push_back("." + std::string(key));
}

JsonWriter::Scope::Scope(JsonWriter& writer, std::size_t index) : writer_(writer) {
    writer_.segments_.push_back("[" + std::to_string(index) + "]");
}

JsonWriter::Scope::~Scope() { writer_.segments_.pop_back(); }

// Inside the scopes "levels" and 1 this gives $.levels[1]; with no scope open it is just $.
std::string JsonWriter::path() const {
    std::string out = "$";
    for (const std::string& s : segments_) out += s;
    return out;
}

void JsonWriter::Fail(const std::string& message) const {
    // The same one-line form as a content error: control characters in keys are escaped.
    throw PlatformError(ContentError::Format(subject_, path(), message));
}

// For {"a":1,"b":[2,3]} the key a finds the object's flag false and sets it, 1 follows a key and
// adds nothing, and the key b finds the flag true and adds the comma. The array then uses a flag
// of its own, so 2 gets no comma and 3 does. A value outside any container gets none.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!filled_.empty()) {
        if (filled_.back()) out_ += ',';
        filled_.back() = true;
    }
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Int(std::int64_t value) {
    BeforeValue();
    AppendNumber(out_, value);
}

void JsonWriter::UInt(std::uint64_t value) {
    // Stored numbers are read back as 64-bit signed integers.
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        Fail("value " + std::to_string(value) + " is beyond the stored integer range");
    }
    Int(static_cast<std::int64_t>(value));
}

void JsonWriter::Float(float value) {
    if (!std::isfinite(value)) Fail("a float that is not finite has no JSON form");
    BeforeValue();
    // Shortest text that reads back as the same float.
    AppendNumber(out_, value);
}

void JsonWriter::Double(double value) {
    if (!std::isfinite(value)) Fail("a number that is not finite has no JSON form");
    BeforeValue();
    AppendNumber(out_, value);
}

void JsonWriter::String(std::string_view value) {
    std::string text;
    try {
        // dump adds the quotes and escapes, and throws on invalid UTF-8. Going through a local
        // string makes that failure come before a comma reaches the output.
        text = nlohmann::json(std::string(value)).dump();
    } catch (const nlohmann::json::exception&) {
        Fail("the string is not valid UTF-8");
    }
    BeforeValue();
    out_ += text;
}

void JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    // Pushed after BeforeValue, so the comma and the filled mark belong to the enclosing
    // container.
    filled_.push_back(false);
}

void JsonWriter::EndArray() {
    filled_.pop_back();
    out_ += ']';
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    filled_.push_back(false);
}

void JsonWriter::Key(std::string_view key) {
    String(key);
    out_ += ':';
    afterKey_ = true;
}

void JsonWriter::EndObject() {
    filled_.pop_back();
    out_ += '}';
}

void JsonWriter::WriteRecord(std::type_index type, const void* self, const std::string& typeName) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info || info->kind() != TypeKind::Record) Fail(typeName + " is not registered as a record");
    std::vector<const TypeInfo*> chain;
    // Inserting at the front turns the walk from derived to base into base first.
    for (const TypeInfo* t = info; t; t = t->base()) chain.insert(chain.begin(), t);
    BeginObject();
    for (const TypeInfo* t : chain) {
        for (const FieldInfo& own : t->ownFields()) {
            void* at = const_cast<void*>(self);  // only read through
            // The lookup starts at the most derived type and moves `at` to the part of the object
            // that declares the field, the pointer its writer expects. `at` therefore starts again
            // from `self` for each field.
            const FieldInfo* field = info->FindField(own.name(), &at);
            if (field != &own) continue;  // hidden by a field of the same name further down
            // Entered before the check below so that its message carries the field's path.
            Scope scope(*this, own.name());
            if (!own.CanWrite()) Fail("a " + own.typeName() + " field has no stored form");
            Key(own.name());
            own.Write(at, *this);
        }
    }
    EndObject();
}

void JsonWriter::WriteEnum(std::type_index type, std::int64_t value, const std::string& typeName) {
    const EnumInfo* info = TypeRegistry::FindEnum(type);
    if (!info) Fail("the enumeration " + typeName + " is not registered");
    // When several names share a value, the first one listed is written.
    for (const auto& [name, v] : info->values()) {
        if (v == value) {
            String(name);
            return;
        }
    }
    Fail(std::to_string(value) + " is not a value of " + info->name());
}

}  // namespace platform
