#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <typeindex>

#include "platform/reflection/MethodArgument.h"

namespace platform {

class Object;

// A method that content may call by name, with no argument or one. `self` points at an object of
// the type that declared the method.
class MethodInfo {
public:
    using Invoker = std::function<void(void* self, const MethodArgument& argument)>;
    // For object arguments: the argument as the parameter's type, or null when it is not one.
    using ObjectFilter = bool (*)(Object* object);
    // The numbers a parameter's C++ type holds: integers from min to max; with `single`, floats
    // (a double parameter takes every number).
    struct NumberRange {
        std::int64_t min = std::numeric_limits<std::int64_t>::min();
        std::int64_t max = std::numeric_limits<std::int64_t>::max();
        bool single = false;
    };

    MethodInfo(std::string name, MethodArgument::Kind argumentKind, std::type_index argumentType,
               std::string argumentTypeName, ObjectFilter filter, Invoker invoke)
        : name_(std::move(name)),
          argumentKind_(argumentKind),
          argumentType_(argumentType),
          argumentTypeName_(std::move(argumentTypeName)),
          filter_(filter),
          invoke_(std::move(invoke)) {}

    const std::string& name() const { return name_; }
    MethodArgument::Kind argumentKind() const { return argumentKind_; }
    // The parameter's C++ type (an enumeration's type for enum parameters).
    std::type_index argumentType() const { return argumentType_; }
    const std::string& argumentTypeName() const { return argumentTypeName_; }
    const NumberRange& numberRange() const { return range_; }
    void SetNumberRange(const NumberRange& range) { range_ = range; }

    // Empty when `argument` suits the parameter (a number within the range of its type);
    // otherwise why not.
    std::string CheckArgument(const MethodArgument& argument) const;
    void Invoke(void* self, const MethodArgument& argument) const { invoke_(self, argument); }

private:
    std::string name_;
    MethodArgument::Kind argumentKind_;
    std::type_index argumentType_;
    std::string argumentTypeName_;
    ObjectFilter filter_;
    Invoker invoke_;
    NumberRange range_;
};

}  // namespace platform
