#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace platform {

// Writes compact JSON text (no spaces) for the stored form of records; field codecs write through
// it, so no header needs the JSON library. Commas go in by themselves. A value that has no JSON
// form (a NaN, a string that is not UTF-8, an enumeration value without a name) throws a
// PlatformError naming the record and the path of the value: "Settings: $.volume: ...".
class JsonWriter {
public:
    // `subject` names what is written in messages (the record's type name).
    JsonWriter(std::string subject, std::string& out);

    void Bool(bool value);
    void Int(std::int64_t value);
    void UInt(std::uint64_t value);
    void Float(float value);
    void Double(double value);
    void String(std::string_view value);

    void BeginArray();
    void EndArray();
    void BeginObject();
    // The key of the next member of the open object.
    void Key(std::string_view key);
    void EndObject();

    // A registered record, its fields in registration order (a registered base's first).
    void WriteRecord(std::type_index type, const void* self, const std::string& typeName);
    // A registered enumeration value, by name.
    void WriteEnum(std::type_index type, std::int64_t value, const std::string& typeName);

    // Enters a member or an element for messages, for the lifetime of the scope.
    class Scope {
    public:
        Scope(JsonWriter& writer, std::string_view key);
        Scope(JsonWriter& writer, std::size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        JsonWriter& writer_;
    };

    [[noreturn]] void Fail(const std::string& message) const;

private:
    void BeforeValue();
    std::string path() const;

    std::string subject_;
    std::string& out_;
    // One per open container: whether a value is already in it.
    std::vector<bool> filled_;
    bool afterKey_ = false;
    std::vector<std::string> segments_;
};

}  // namespace platform
