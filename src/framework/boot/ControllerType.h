#pragma once

namespace Orbek::Managers {

// How a level begins: None starts it as soon as it has loaded; any other value waits for the
// start button and shows tutorial panel (value - 1).
enum class ControllerType : int { None = 0, Tap = 1, HoldDown = 2, Swipe = 3, Swerve = 4, HorizontalSwerve = 5 };

}  // namespace Orbek::Managers
