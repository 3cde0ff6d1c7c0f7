/*
 * Registers EnemySwitchSide as a component type under its own name.
 */
#include "enemies/EnemySwitchSide.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(EnemySwitchSide, "EnemySwitchSide", platform::TypeKind::Component);
