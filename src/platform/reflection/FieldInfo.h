#pragma once

#include <functional>
#include <string>

namespace platform {

class ContentReader;
class JsonView;

// One authored field of a registered type: its content name and how to read a JSON value into it.
// `self` points at an object of the type that declared the field.
class FieldInfo {
public:
    using Reader = std::function<void(void* self, const JsonView& value, ContentReader& reader)>;

    FieldInfo(std::string name, std::string typeName, Reader read)
        : name_(std::move(name)), typeName_(std::move(typeName)), read_(std::move(read)) {}

    const std::string& name() const { return name_; }
    // The C++ type of the member, dotted ("float", "platform.Handle<platform.Template>").
    const std::string& typeName() const { return typeName_; }
    void Read(void* self, const JsonView& value, ContentReader& reader) const { read_(self, value, reader); }

private:
    std::string name_;
    std::string typeName_;
    Reader read_;
};

}  // namespace platform
