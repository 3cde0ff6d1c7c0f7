/*
 * Forwards an animation's call to the shared event runner and keeps no state itself.
 */
#include "weapons/ShootAnim.h"

#include "framework/events/EventRunner.h"
#include "platform/reflection/TypeBuilder.h"

void ShootAnim::Shoot() { Orbek::Managers::Events::EventRunner::Shoot(); }

STRONDEL_REGISTER(ShootAnim, "ShootAnim", platform::TypeKind::Component).Method("Shoot", &ShootAnim::Shoot);
