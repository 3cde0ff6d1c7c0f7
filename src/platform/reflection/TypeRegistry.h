#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/reflection/EnumInfo.h"
#include "platform/reflection/TypeInfo.h"

namespace platform {

class Object;

// Every type and enumeration known to content. Types register from static initialisers in their
// own .cpp (see TypeBuilder.h); the tables live in function-local statics, so registration order
// across translation units does not matter.
class TypeRegistry {
public:
    static TypeInfo& Register(std::type_index type, std::string name, std::string fullName, TypeKind kind);
    static EnumInfo& RegisterEnum(std::type_index type, std::string name, std::string fullName);

    // By the short content name or the full dotted name.
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Find() {
        return Find(std::type_index(typeid(T)));
    }
    // The registered type of an object's dynamic type, or null.
    static const TypeInfo* FindFor(const Object& object);

    // Calls a registered method on `target` by name (timed calls and messages by name). False when
    // the target's type or the method is unknown or the argument does not suit it.
    static bool Call(Object& target, std::string_view method, const MethodArgument& argument = {});

    static const EnumInfo* FindEnum(std::string_view name);
    static const EnumInfo* FindEnum(std::type_index type);

    static std::vector<const TypeInfo*> All();
    static std::vector<const EnumInfo*> AllEnums();
    // Registration mistakes (a name used twice, a type registered twice, a kind that does not fit
    // the C++ type); the content check reports them.
    static const std::vector<std::string>& Problems();
    static void AddProblem(std::string problem);
};

}  // namespace platform
