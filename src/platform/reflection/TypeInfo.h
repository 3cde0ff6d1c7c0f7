#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/reflection/FieldInfo.h"
#include "platform/reflection/MethodInfo.h"

namespace platform {

class Component;
class ContentReader;
class DataAsset;
class JsonView;
class Object;

// What a registered type is for content: a component on scene objects, a data asset file, a plain
// record nested in fields (a pool table entry), or another engine object that content refers to
// (scene objects, templates, sprites).
enum class TypeKind { Component, DataAsset, Record, Object };

// A type known to content: its names, its registered base, its authored fields and the methods
// content may call by name. Fields and methods of registered bases are found too.
class TypeInfo {
public:
    using Upcast = void* (*)(void* self);
    using ObjectCast = void* (*)(Object& object);
    using ComponentFactory = std::unique_ptr<Component> (*)();
    using AssetFactory = std::unique_ptr<DataAsset> (*)();

    TypeInfo(std::type_index type, std::string name, std::string fullName, TypeKind kind);

    std::type_index type() const { return type_; }
    // The short name used in content ("PoolElement").
    const std::string& name() const { return name_; }
    // The dotted C++ name ("Orbek.Managers.Pool.PoolElement").
    const std::string& fullName() const { return fullName_; }
    TypeKind kind() const { return kind_; }
    static const char* KindName(TypeKind kind);

    // The registered base, looked up when first asked (bases may register after their subtypes).
    const TypeInfo* base() const;
    bool HasDeclaredBase() const { return hasBase_; }
    bool IsA(const TypeInfo& other) const;

    // Own or inherited. When `self` is given it is moved to the declaring type's part of the object.
    const FieldInfo* FindField(std::string_view name, void** self = nullptr) const;
    const MethodInfo* FindMethod(std::string_view name, void** self = nullptr) const;
    const std::vector<FieldInfo>& ownFields() const { return fields_; }
    const std::vector<MethodInfo>& ownMethods() const { return methods_; }
    std::vector<std::string> FieldNames() const;

    // Components and data assets with a public default constructor can be made from content.
    bool CanCreate() const { return componentFactory_ || assetFactory_; }
    std::unique_ptr<Component> CreateComponent() const;
    std::unique_ptr<DataAsset> CreateAsset() const;

    // `object` as a pointer to this type (for field and method access), or null when it is not one.
    void* Cast(Object& object) const { return cast_ ? cast_(object) : nullptr; }
    bool IsInstance(Object& object) const { return Cast(object) != nullptr; }

    // Reads every member of a JSON object into the matching fields of `self` (a pointer to this
    // type). An unknown member or a value of the wrong kind is a content error.
    void ReadFields(void* self, const JsonView& fields, ContentReader& reader) const;
    // Calls a method found by FindMethod on `self` (a pointer to this type).
    void Invoke(void* self, std::string_view method, const MethodArgument& argument) const;

    // Used by the registration builder.
    void SetBase(std::type_index base, Upcast upcast);
    void SetObjectCast(ObjectCast cast) { cast_ = cast; }
    void SetFactories(ComponentFactory component, AssetFactory asset) {
        componentFactory_ = component;
        assetFactory_ = asset;
    }
    void AddField(FieldInfo field);
    void AddMethod(MethodInfo method);

private:
    std::type_index type_;
    std::string name_;
    std::string fullName_;
    TypeKind kind_;
    bool hasBase_ = false;
    std::type_index baseType_;
    Upcast upcast_ = nullptr;
    ObjectCast cast_ = nullptr;
    ComponentFactory componentFactory_ = nullptr;
    AssetFactory assetFactory_ = nullptr;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
};

}  // namespace platform
