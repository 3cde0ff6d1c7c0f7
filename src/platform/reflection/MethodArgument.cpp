/*
 * Builds tagged argument values: each factory starts from a default MethodArgument, sets the kind
 * and fills the one member that belongs to it, so code using the result must check the kind before
 * picking a member.
 */
#include "platform/reflection/MethodArgument.h"

namespace platform {

MethodArgument MethodArgument::FromBool(bool value) {
    MethodArgument a;
    a.kind_ = Kind::Bool;
    a.bool_ = value;
    return a;
}

MethodArgument MethodArgument::FromInt(long long value) {
    MethodArgument a;
    a.kind_ = Kind::Int;
    a.int_ = value;
    return a;
}

MethodArgument MethodArgument::FromFloat(double value) {
    MethodArgument a;
    a.kind_ = Kind::Float;
    a.float_ = value;
    return a;
}

MethodArgument MethodArgument::FromString(std::string value) {
    MethodArgument a;
    a.kind_ = Kind::String;
    a.string_ = std::move(value);
    return a;
}

// A null pointer still gives Kind::Object, so a null reference stays distinct from no argument.
MethodArgument MethodArgument::FromObject(Object* value) {
    MethodArgument a;
    a.kind_ = Kind::Object;
    a.object_ = Handle<Object>(value);
    return a;
}

const char* MethodArgument::KindName(Kind kind) {
    switch (kind) {
        case Kind::None:
            return "no argument";
        case Kind::Bool:
            return "a boolean";
        case Kind::Int:
            return "an integer";
        case Kind::Float:
            return "a number";
        case Kind::String:
            return "a string";
        case Kind::Object:
            return "an object reference";
    }
    // Reached only when kind holds a value outside the enumerators above.
    return "?";
}

}  // namespace platform
