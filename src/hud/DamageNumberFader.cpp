/*
 * Registers the fader as a component type under its own name.
 */
#include "hud/DamageNumberFader.h"

#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Strondel {

STRONDEL_REGISTER(DamageNumberFader, "DamageNumberFader", platform::TypeKind::Component);

}  // namespace Orbek::Strondel
