/*
 * Holds what is registered about one type and resolves names against it and its bases. Lookups go
 * from the type itself up the base chain, so a derived member hides a base member of the same
 * name, and the object pointer is adjusted at each step to match the type being searched.
 * ReadFields and Invoke both depend on that adjusted pointer, since readers and invokers expect
 * the declaring type's part of the object. Bases are found through TypeRegistry on each call
 * instead of being stored as pointers, so types can be registered in any order.
 */
#include "platform/reflection/TypeInfo.h"

#include "platform/content/ContentError.h"
#include "platform/content/ContentReader.h"
#include "platform/content/DataAsset.h"
#include "platform/content/JsonView.h"
#include "platform/objects/Component.h"
#include "platform/reflection/TypeRegistry.h"

namespace platform {

TypeInfo::TypeInfo(std::type_index type, std::string name, std::string fullName, TypeKind kind)
    : type_(type), name_(std::move(name)), fullName_(std::move(fullName)), kind_(kind), baseType_(typeid(void)) {}

const char* TypeInfo::KindName(TypeKind kind) {
    switch (kind) {
        case TypeKind::Component:
            return "component";
        case TypeKind::DataAsset:
            return "data asset";
        case TypeKind::Record:
            return "record";
        case TypeKind::Object:
            return "object";
    }
    return "?";
}

// Null means either that no base was declared or that the declared one is not registered;
// HasDeclaredBase tells the two apart.
const TypeInfo* TypeInfo::base() const { return hasBase_ ? TypeRegistry::Find(baseType_) : nullptr; }

// A type counts as its own kind. The comparison is by address, so both sides must be the
// registry's own entries.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base()) {
        if (t == &other) return true;
    }
    return false;
}

void TypeInfo::SetBase(std::type_index base, Upcast upcast) {
    hasBase_ = true;
    baseType_ = base;
    upcast_ = upcast;
}

// The first registration wins: a repeat is recorded as a problem and dropped without throwing.
// Only this type's own fields are compared, so reusing a base's field name is allowed and hides
// it.
void TypeInfo::AddField(FieldInfo field) {
    for (auto& existing : fields_) {
        if (existing.name() == field.name()) {
            TypeRegistry::AddProblem("field " + name_ + "." + field.name() + " is registered twice");
            return;
        }
    }
    // Growing the vector can move its elements, so pointers from FindField must not be kept across
    // further registration.
    fields_.push_back(std::move(field));
}

void TypeInfo::AddMethod(MethodInfo method) {
    for (auto& existing : methods_) {
        if (existing.name() == method.name()) {
            TypeRegistry::AddProblem("method " + name_ + "." + method.name() + " is registered twice");
            return;
        }
    }
    methods_.push_back(std::move(method));
}

// `*self` changes only when the field is found. With no object given, the search is by name alone
// and no upcast runs.
const FieldInfo* TypeInfo::FindField(std::string_view name, void** self) const {
    void* at = self ? *self : nullptr;
    for (const TypeInfo* t = this; t; t = t->base()) {
        for (const FieldInfo& f : t->fields_) {
            if (f.name() == name) {
                if (self) *self = at;
                return &f;
            }
        }
        // Done after this type's fields are searched, so that `at` matches the base visited next.
        if (at && t->upcast_) at = t->upcast_(at);
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name, void** self) const {
    void* at = self ? *self : nullptr;
    for (const TypeInfo* t = this; t; t = t->base()) {
        for (const MethodInfo& m : t->methods_) {
            if (m.name() == name) {
                if (self) *self = at;
                return &m;
            }
        }
        if (at && t->upcast_) at = t->upcast_(at);
    }
    return nullptr;
}

// The type's own names come first, then each base's; a hidden name appears once for each type that
// declares it.
std::vector<std::string> TypeInfo::FieldNames() const {
    std::vector<std::string> out;
    for (const TypeInfo* t = this; t; t = t->base()) {
        for (const FieldInfo& f : t->fields_) out.push_back(f.name());
    }
    return out;
}

std::unique_ptr<Component> TypeInfo::CreateComponent() const {
    return componentFactory_ ? componentFactory_() : nullptr;
}

std::unique_ptr<DataAsset> TypeInfo::CreateAsset() const { return assetFactory_ ? assetFactory_() : nullptr; }

void TypeInfo::ReadFields(void* self, const JsonView& fields, ContentReader& reader) const {
    if (!fields.IsObject()) reader.FailKind(fields, "an object");
    // By position, not by key: a lookup by key scans the members, and a file may have many.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string key = fields.KeyAt(i);
        ContentReader::Scope scope(reader, key);
        // Caught per member while its scope is still open, so the error is reported at that member
        // and, if Report returns, the remaining members are still read.
        try {
            // FindField moves this pointer, so each member starts again from the original object.
            void* at = self;
            const FieldInfo* field = FindField(key, &at);
            if (!field) reader.Fail("unknown field '" + key + "' of " + name_);
            field->Read(at, fields.ValueAt(i), reader);
        } catch (const ContentError& error) {
            reader.Report(error);
        }
    }
}

// The argument is passed on as given; MethodInfo::CheckArgument is a separate step for the caller.
void TypeInfo::Invoke(void* self, std::string_view method, const MethodArgument& argument) const {
    void* at = self;
    const MethodInfo* m = FindMethod(method, &at);
    if (!m) throw KeyNotFoundError(name_ + " has no method '" + std::string(method) + "'");
    m->Invoke(at, argument);
}

}  // namespace platform
