#pragma once

#include <functional>
#include <string>
#include <typeindex>

namespace platform {

class ContentReader;
class JsonView;
class JsonWriter;

// One authored field of a registered type: its content name, how to read a JSON value into it and,
// when its type has a stored form (see RecordJson.h), how to write it. `self` points at an object
// of the type that declared the field.
class FieldInfo {
public:
    using Reader = std::function<void(void* self, const JsonView& value, ContentReader& reader)>;
    using Writer = std::function<void(const void* self, JsonWriter& writer)>;

    // `storedRecord`: the record type the value holds (itself or as elements), typeid(void) if none.
    FieldInfo(std::string name, std::string typeName, Reader read, Writer write = nullptr,
              std::type_index storedRecord = typeid(void))
        : name_(std::move(name)),
          typeName_(std::move(typeName)),
          read_(std::move(read)),
          write_(std::move(write)),
          storedRecord_(storedRecord) {}

    const std::string& name() const { return name_; }
    // The C++ type of the member, dotted ("float", "platform.Handle<platform.Template>").
    const std::string& typeName() const { return typeName_; }
    void Read(void* self, const JsonView& value, ContentReader& reader) const { read_(self, value, reader); }

    // False for references, curves and the other types only content gives.
    bool CanWrite() const { return static_cast<bool>(write_); }
    void Write(const void* self, JsonWriter& writer) const { write_(self, writer); }
    std::type_index storedRecord() const { return storedRecord_; }

private:
    std::string name_;
    std::string typeName_;
    Reader read_;
    Writer write_;
    std::type_index storedRecord_;
};

}  // namespace platform
