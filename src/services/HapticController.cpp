/*
 * Forwards the impulses and the on/off switch straight to the platform haptics service. The calls
 * are static and keep no state here, so the switch is shared by every caller and no instance is
 * needed.
 */
#include "services/HapticController.h"

#include "platform/reflection/TypeBuilder.h"
#include "platform/services/Haptics.h"

namespace Orbek::Utility {

void HapticController::Light() { platform::Haptics::Light(); }
void HapticController::Medium() { platform::Haptics::Medium(); }
void HapticController::Heavy() { platform::Haptics::Heavy(); }
void HapticController::SetGlobalSwitch(bool on) { platform::Haptics::SetEnabled(on); }
bool HapticController::GlobalSwitch() { return platform::Haptics::IsEnabled(); }

STRONDEL_REGISTER(HapticController, "HapticController", platform::TypeKind::Component)
    .Field("vibrate", &HapticController::vibrate);

}  // namespace Orbek::Utility
