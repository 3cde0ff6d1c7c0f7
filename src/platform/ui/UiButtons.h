#pragma once

#include <string_view>

#include "platform/objects/Handle.h"
#include "platform/ui/UiButton.h"

namespace platform {

// Buttons pressed by code rather than by the pointer: scenario scripts, the autopilot, tests.
class UiButtons {
public:
    // Clicks the button once (its authored list, then its listeners) if it is interactable;
    // false when it is none, destroyed or not interactable.
    static bool Press(Handle<UiButton> button);
    // Presses the topmost shown button whose object has this name: active, under an enabled
    // canvas, and interactable (what a player could press; whether something covers it is not
    // asked). False when there is none.
    static bool PressByName(std::string_view name);
    // The topmost shown button of that name, interactable or not; none when there is none.
    static Handle<UiButton> FindByName(std::string_view name);
};

}  // namespace platform
