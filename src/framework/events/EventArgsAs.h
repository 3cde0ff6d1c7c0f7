#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "framework/events/EventArgs.h"
#include "platform/base/Log.h"
#include "platform/objects/Object.h"

namespace Orbek::Managers::Events {

// The record a listener expects, or null with one log line naming the listener when the event
// came with none or with a record of another type. Listeners return on null.
template <class T>
T* EventArgsAs(EventArgs* args, std::string_view listenerName) {
    if (T* typed = dynamic_cast<T*>(args)) return typed;
    std::string line(listenerName);
    line += ": expected a ";
    line += platform::Object::TypeNameOf<T>();
    line += " record, got ";
    line += args ? platform::Object::DemangledName(typeid(*args).name()) : std::string("none");
    platform::Log::Error(line);
    return nullptr;
}

}  // namespace Orbek::Managers::Events
