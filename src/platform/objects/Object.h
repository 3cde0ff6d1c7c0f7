#pragma once

#include <cstdint>
#include <string>

#include "platform/objects/ObjectId.h"

namespace platform {

// Base of every engine object that handles can refer to: scene objects, components, data assets.
class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Full type name with namespaces joined by '.', e.g. "Orbek.Managers.MainManager".
    std::string TypeName() const;
    // "name (TypeName)": the text form used in log lines.
    virtual std::string ToString() const;

    // Full dotted type name of a C++ type.
    template <class T>
    static std::string TypeNameOf() {
        return DemangledName(typeid(T).name());
    }
    static std::string DemangledName(const char* mangled);

protected:
    Object();
    explicit Object(std::string name);

private:
    friend class CallbackScope;
    friend class Engine;

    ObjectId id_;
    std::string name_;
    // How many of its own callbacks are running (the engine's containment points, nested): while
    // any is, the engine keeps the object's memory after a destroy.
    mutable std::uint32_t callbackDepth_ = 0;
};

}  // namespace platform

#include <typeinfo>
