/*
 * Decides whether an argument suits a method's parameter and words the refusal if it does not. The
 * kind is settled first, so the later range and object tests know which stored value to read.
 */
#include "platform/reflection/MethodInfo.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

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
    if (argumentKind_ == MethodArgument::Kind::Int &&
        (argument.intValue() < range_.min || argument.intValue() > range_.max)) {
        return name_ + ": value " + std::to_string(argument.intValue()) + " is out of range for " + argumentTypeName_;
    }
    if (argumentKind_ == MethodArgument::Kind::Float && range_.single) {
        const double value = argument.kind() == MethodArgument::Kind::Int ? static_cast<double>(argument.intValue())
                                                                          : argument.floatValue();
        // Written as a negated comparison so that NaN, for which `<=` is false, is refused along
        // with infinities and doubles beyond float, such as 1e39.
        if (!(std::fabs(value) <= static_cast<double>(FLT_MAX))) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", value);
            return name_ + ": value " + text + " is out of range for " + argumentTypeName_;
        }
    }
    // A null object passes: pointer and handle parameters accept it, while a reference parameter
    // throws in ArgumentTraits::Holder::Get when the method is invoked.
    if (argumentKind_ == MethodArgument::Kind::Object && argument.objectValue() && filter_ &&
        !filter_(argument.objectValue())) {
        return name_ + " takes a reference to " + argumentTypeName_ + ", got " + argument.objectValue()->ToString();
    }
    return {};
}

}  // namespace platform
