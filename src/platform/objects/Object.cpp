/*
 * Ties an object's lifetime to its registry slot, and builds the type names used in log text by
 * demangling the runtime type and turning "::" into a dot, so a::B reads a.B.
 */
#include "platform/objects/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/objects/ObjectRegistry.h"

namespace platform {

Object::Object() : id_(ObjectRegistry::Register(this)) {}
Object::Object(std::string name) : id_(ObjectRegistry::Register(this)), name_(std::move(name)) {}
// Runs after the derived destructors, so the id still resolves during them.
Object::~Object() { ObjectRegistry::Unregister(id_); }

std::string Object::DemangledName(const char* mangled) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free; on failure the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    std::string dotted;
    dotted.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

std::string Object::TypeName() const { return DemangledName(typeid(*this).name()); }

std::string Object::ToString() const { return name_ + " (" + TypeName() + ")"; }

}  // namespace platform
