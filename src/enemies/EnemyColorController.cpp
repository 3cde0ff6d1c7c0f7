/*
 * Registers EnemyColorController as a component type under its own name.
 */
#include "enemies/EnemyColorController.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(EnemyColorController, "EnemyColorController", platform::TypeKind::Component);
