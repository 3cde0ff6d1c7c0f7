#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

class ContentCheck;
class ContentError;
class ContentLibrary;
class JsonView;
class Object;
class SceneObject;

// The state of reading one content file: its name, the JSON path being read (for error messages),
// what references may resolve to, and where problems go. Field codecs receive it.
class ContentReader {
public:
    ContentReader(std::string file, ContentLibrary* library);

    const std::string& file() const { return file_; }
    ContentLibrary* library() const { return library_; }
    // "$.fields.pools[3].name"
    std::string path() const;
    // Starts again from a path recorded earlier ("$.objects[0].components[1]").
    void ResetPath(const std::string& jsonPath);

    // Enters a member or an element for the lifetime of the scope.
    class Scope {
    public:
        Scope(ContentReader& reader, std::string_view key);
        Scope(ContentReader& reader, std::size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ContentReader& reader_;
    };

    // Throws a ContentError naming the file and the current path.
    [[noreturn]] void Fail(const std::string& message) const;
    // "expected a number, got a string"
    [[noreturn]] void FailKind(const JsonView& got, std::string_view expected) const;

    // With a sink, each bad field is reported and reading goes on with the next (the content check
    // lists every problem); without one the first problem is thrown.
    void SetSink(ContentCheck* sink) { sink_ = sink; }
    ContentCheck* sink() const { return sink_; }
    void Report(const ContentError& error);

    // Stored records (RecordJson) are written by the engine, so an integer field takes integer
    // text only there; hand-authored content may also write a whole number as 2.0 or 1e2.
    void SetStrictIntegers(bool strict) { strictIntegers_ = strict; }
    bool strictIntegers() const { return strictIntegers_; }

    // Scene and template files: the objects and components named by "id" in the file.
    void SetLocalIds(const std::unordered_map<std::string, Object*>* ids) { ids_ = ids; }

    // Resolves {"ref": id} / {"ref": id, "component": Type} / {"asset": path} / {"template": path}
    // / {"sprite": path} / {"sound": path}; JSON null gives null. `pick` says what a plain
    // {"ref": id} to a scene object means for the field (the object itself, or its first
    // component of the field's type); `wantedType` names the field's type in messages.
    Object* ResolveReference(const JsonView& value, Object* (*pick)(SceneObject&), const std::string& wantedType);

    // A registered record type, read member by member from a JSON object.
    void ReadRecord(std::type_index type, void* self, const JsonView& value, const std::string& typeName);
    // A registered enumeration: a value name or the number of a declared value.
    std::int64_t ReadEnum(std::type_index type, const JsonView& value, const std::string& typeName);

private:
    std::string file_;
    ContentLibrary* library_ = nullptr;
    std::vector<std::string> segments_;
    ContentCheck* sink_ = nullptr;
    bool strictIntegers_ = false;
    const std::unordered_map<std::string, Object*>* ids_ = nullptr;
};

}  // namespace platform
