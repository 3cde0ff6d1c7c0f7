#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "platform/objects/Object.h"

namespace platform {

// The stored form of plain records (saved state, preference values): compact JSON text of a type
// registered as TypeKind::Record (see TypeBuilder.h), with its fields in registration order:
//   STRONDEL_REGISTER(LevelList, "LevelList", platform::TypeKind::Record).Field("levels", &LevelList::levels);
//   RecordJson::ToJson(list) == R"({"levels":[0,1,2,3]})"
// Text is read with the parser and field codecs of content, so it is refused exactly as content
// is: malformed or trailing text, an unknown member, a value of the wrong kind, a number out of
// its field's range, a key given twice, nesting beyond the content limit. One rule is stricter
// than content: an integer field takes integer text only (not 2.0 or 1e2), the form ToJson writes.
// Members the text leaves out keep the record's values.
//
// Fields of booleans, integers, floats, strings, registered enumerations, glm vectors, vectors and
// nested records have a stored form. References (Handle<T>), rotations, curves, gradients, event
// lists and layer masks are content only: a record holding one, directly or in a nested record,
// is refused in both directions.
class RecordJson {
public:
    // Throws PlatformError, naming the record type and the path of the value, for a type that is
    // not a registered record or has a field without a stored form, and for a value that has no
    // JSON form (a float that is not finite, a string that is not UTF-8, an enumeration value
    // without a name).
    template <class T>
    static std::string ToJson(const T& record) {
        return Write(std::type_index(typeid(T)), &record, Object::TypeNameOf<T>());
    }

    // On failure returns false, leaves `record` as it was, and sets `error` (when given) to one
    // line: "LevelList: $.levels[1]: expected an integer, got a string".
    template <class T>
    static bool FromJson(std::string_view text, T& record, std::string* error = nullptr) {
        static_assert(std::is_copy_constructible_v<T> && std::is_move_assignable_v<T>,
                      "a stored record is read into a copy");
        T copy = record;
        if (!Read(std::type_index(typeid(T)), text, &copy, Object::TypeNameOf<T>(), error)) return false;
        record = std::move(copy);
        return true;
    }

private:
    static std::string Write(std::type_index type, const void* record, const std::string& typeName);
    static bool Read(std::type_index type, std::string_view text, void* record, const std::string& typeName,
                     std::string* error);
};

}  // namespace platform
