#include "platform/reflection/MethodInfo.h"

#include "platform/objects/Object.h"

namespace platform {

std::string MethodInfo::CheckArgument(const MethodArgument& argument) const {
    if (argument.kind() != argumentKind_) {
        // An integer is a fine float.
        if (!(argumentKind_ == MethodArgument::Kind::Float && argument.kind() == MethodArgument::Kind::Int)) {
            return std::string(name_) + " takes " + MethodArgument::KindName(argumentKind_) + ", got " +
                   MethodArgument::KindName(argument.kind());
        }
    }
    if (argumentKind_ == MethodArgument::Kind::Object && argument.objectValue() && filter_ &&
        !filter_(argument.objectValue())) {
        return name_ + " takes a reference to " + argumentTypeName_ + ", got " + argument.objectValue()->ToString();
    }
    return {};
}

}  // namespace platform
