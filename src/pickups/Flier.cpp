/*
 * Registers the abstract flier component with Setup callable by name.
 */
#include "pickups/Flier.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(Flier, "Flier", platform::TypeKind::Component).Method("Setup", &Flier::Setup);
