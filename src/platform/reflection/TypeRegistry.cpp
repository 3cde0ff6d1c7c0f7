/*
 * Keeps the process-wide tables through which types and enumerations are found by name or by C++
 * type. Registration writes through Storage(), while lookups go through Ready(), which first adds
 * the engine's own types. The entries live in deques and the maps hold pointers into them, so a
 * reference handed out stays valid as more are added. Registration mistakes do not throw: they
 * gather as text in one list.
 */
#include "platform/reflection/TypeRegistry.h"

#include <deque>
#include <map>
#include <typeinfo>
#include <unordered_map>

#include "platform/objects/Object.h"
#include "platform/reflection/internal/BuiltinTypes.h"

namespace platform {
namespace {

struct Tables {
    std::deque<TypeInfo> types;  // deque: addresses stay put as types are added
    std::unordered_map<std::type_index, TypeInfo*> byType;
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::deque<EnumInfo> enums;
    std::unordered_map<std::type_index, EnumInfo*> enumsByType;
    std::map<std::string, EnumInfo*, std::less<>> enumsByName;
    std::vector<std::string> problems;
};

Tables& Storage() {
    static Tables tables;
    return tables;
}

// The engine's own types register on first lookup: the engine library is not linked whole, so
// a static initialiser in one of its files could be dropped.
Tables& Ready() {
    // Set before Register() runs, so a lookup made during that registration goes straight to the
    // tables instead of starting it again.
    static bool builtins = false;
    if (!builtins) {
        builtins = true;
        BuiltinTypes::Register();
    }
    return Storage();
}

}  // namespace

TypeInfo& TypeRegistry::Register(std::type_index type, std::string name, std::string fullName, TypeKind kind) {
    Tables& t = Storage();
    // The first registration wins: a repeat drops the new name and kind, and the caller gets the
    // entry already there.
    if (auto it = t.byType.find(type); it != t.byType.end()) {
        t.problems.push_back("type " + fullName + " is registered twice");
        return *it->second;
    }
    TypeInfo& info = t.types.emplace_back(type, name, fullName, kind);
    t.byType.emplace(type, &info);
    // A type "Door" with full name "game.Door" gets two keys. If another type already holds "Door"
    // it keeps it, and the new one is found by "game.Door" or by its C++ type. When both names are
    // equal, the second emplace meets the type's own entry, which is no clash.
    for (const std::string* key : {&info.name(), &info.fullName()}) {
        auto [it, inserted] = t.byName.emplace(*key, &info);
        if (!inserted && it->second != &info) {
            t.problems.push_back("type name '" + *key + "' is used by both " + it->second->fullName() + " and " +
                                 info.fullName());
        }
    }
    return info;
}

EnumInfo& TypeRegistry::RegisterEnum(std::type_index type, std::string name, std::string fullName) {
    Tables& t = Storage();
    if (auto it = t.enumsByType.find(type); it != t.enumsByType.end()) {
        t.problems.push_back("enumeration " + fullName + " is registered twice");
        return *it->second;
    }
    EnumInfo& info = t.enums.emplace_back(type, name, fullName);
    t.enumsByType.emplace(type, &info);
    // Enumerations have their own name map, so one may share a name with a type.
    for (const std::string* key : {&info.name(), &info.fullName()}) {
        auto [it, inserted] = t.enumsByName.emplace(*key, &info);
        if (!inserted && it->second != &info) {
            t.problems.push_back("enumeration name '" + *key + "' is used twice");
        }
    }
    return info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Tables& t = Ready();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Tables& t = Ready();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

// The match is on the exact class: an object of an unregistered class gives null even if its base
// is registered.
const TypeInfo* TypeRegistry::FindFor(const Object& object) { return Find(std::type_index(typeid(object))); }

bool TypeRegistry::Call(Object& target, std::string_view method, const MethodArgument& argument) {
    const TypeInfo* type = FindFor(target);
    if (!type) return false;
    void* self = type->Cast(target);
    // `self` goes in by address so that FindMethod can move it; Invoke must get the pointer as it
    // stands after this call.
    const MethodInfo* m = type->FindMethod(method, &self);
    // CheckArgument gives an empty text when the argument fits, so a mismatch ends here before
    // anything is invoked.
    if (!m || !m->CheckArgument(argument).empty()) return false;
    m->Invoke(self, argument);
    return true;
}

const EnumInfo* TypeRegistry::FindEnum(std::string_view name) {
    Tables& t = Ready();
    auto it = t.enumsByName.find(name);
    return it == t.enumsByName.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) {
    Tables& t = Ready();
    auto it = t.enumsByType.find(type);
    return it == t.enumsByType.end() ? nullptr : it->second;
}

// A snapshot in registration order: types added later are not in it, but its pointers stay valid.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (const TypeInfo& info : Ready().types) out.push_back(&info);
    return out;
}

std::vector<const EnumInfo*> TypeRegistry::AllEnums() {
    std::vector<const EnumInfo*> out;
    for (const EnumInfo& info : Ready().enums) out.push_back(&info);
    return out;
}

const std::vector<std::string>& TypeRegistry::Problems() { return Ready().problems; }

// Uses Storage(), not Ready(), so reporting a problem during static initialisation does not set
// off the engine's own registration.
void TypeRegistry::AddProblem(std::string problem) { Storage().problems.push_back(std::move(problem)); }

}  // namespace platform
