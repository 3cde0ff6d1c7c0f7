#pragma once

#include <string>

#include "platform/objects/Handle.h"
#include "platform/objects/Object.h"

namespace platform {

// The one optional argument of a method called by name from content (a button's click, an
// authored event list): none, a bool, an integer or enumeration value, a float, a string or an
// object reference.
class MethodArgument {
public:
    enum class Kind { None, Bool, Int, Float, String, Object };

    MethodArgument() = default;
    static MethodArgument FromBool(bool value);
    static MethodArgument FromInt(long long value);
    static MethodArgument FromFloat(double value);
    static MethodArgument FromString(std::string value);
    static MethodArgument FromObject(Object* value);

    Kind kind() const { return kind_; }
    static const char* KindName(Kind kind);
    bool boolValue() const { return bool_; }
    long long intValue() const { return int_; }
    double floatValue() const { return float_; }
    const std::string& stringValue() const { return string_; }
    // The referenced object, or null when it was destroyed (or never set).
    Object* objectValue() const { return object_.Get(); }

private:
    Kind kind_ = Kind::None;
    bool bool_ = false;
    long long int_ = 0;
    double float_ = 0.0;
    std::string string_;
    Handle<Object> object_;
};

}  // namespace platform
