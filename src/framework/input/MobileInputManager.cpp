/*
 * Registers the component type by name, with no fields or methods.
 */
#include "framework/input/MobileInputManager.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(MobileInputManager, "MobileInputManager", platform::TypeKind::Component);
