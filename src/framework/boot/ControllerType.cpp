/*
 * Registers the controller kinds with the reflection layer, pairing each enumerator with its name.
 * An enumerator added to the enum needs a line here too.
 */
#include "framework/boot/ControllerType.h"

#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers {

STRONDEL_REGISTER_ENUM(ControllerType, "ControllerType")
    .Value("None", ControllerType::None)
    .Value("Tap", ControllerType::Tap)
    .Value("HoldDown", ControllerType::HoldDown)
    .Value("Swipe", ControllerType::Swipe)
    .Value("Swerve", ControllerType::Swerve)
    .Value("HorizontalSwerve", ControllerType::HorizontalSwerve);

}  // namespace Orbek::Managers
