#pragma once

#include <string>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/objects/SceneObject.h"

namespace platform {

// How game code reports bad content or data about one of its objects: a log line
// "Type name: message", Type the object's class without its namespaces and name its scene
// object's name (a data asset's own), so every such line reads alike and names what to fix.
inline void ReportAbout(const Object& about, LogLevel level, std::string_view message) {
    const std::string type = about.TypeName();
    const std::size_t dot = type.rfind('.');
    const auto* component = dynamic_cast<const Component*>(&about);
    const std::string& name = component && component->Owner() ? component->Owner()->GetName() : about.GetName();
    std::string line = dot == std::string::npos ? type : type.substr(dot + 1);
    line += ' ';
    line += name;
    line += ": ";
    line += message;
    Log::Write(level, line);
}

// The same, once: the first call with a given flag reports and sets it, later ones say nothing.
// For faults a frame callback would otherwise report every frame.
inline void ReportAboutOnce(bool& reported, const Object& about, LogLevel level, std::string_view message) {
    if (reported) return;
    reported = true;
    ReportAbout(about, level, message);
}

}  // namespace platform
