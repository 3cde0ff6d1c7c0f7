/*
 * Multiplies each frame's turn onto the right of the current rotation, which makes it local; 90
 * degrees per second over 0.02 s turns 1.8 degrees.
 */
#include "visuals/SimpleRotator.h"

#include "platform/base/Math.h"
#include "platform/loop/Time.h"
#include "platform/reflection/TypeBuilder.h"

void SimpleRotator::OnUpdate() {
    platform::Transform& t = transform();
    t.SetRotation(t.rotation() * platform::Math::Euler(rotationSpeed * platform::Time::DeltaTime()));
}

STRONDEL_REGISTER(SimpleRotator, "SimpleRotator", platform::TypeKind::Component)
    .Field("rotationSpeed", &SimpleRotator::rotationSpeed);
