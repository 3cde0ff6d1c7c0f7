/*
 * Finds the particle system at start and remembers its authored radius, which reshape later
 * multiplies; without a particle system reshape does nothing.
 */
#include "visuals/CircularParticleExtender.h"

#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"
#include "skills/AttackSkillAOECircular.h"
#include "skills/AttackSkillAOECircularDOT.h"

void CircularParticleExtender::OnStart() {
    currentParticleSystem = gameObject().GetComponent<platform::ParticleSystem>();
    if (platform::ParticleSystem* particles = currentParticleSystem.Get()) defaultRadius = particles->shapeRadius;
}

void CircularParticleExtender::reshape(ActiveSkill* Skill) {
    platform::ParticleSystem* particles = currentParticleSystem.Get();
    if (!particles || !Skill) return;
    if (!dynamic_cast<AttackSkillAOECircular*>(Skill) && !dynamic_cast<AttackSkillAOECircularDOT*>(Skill)) return;
    // Scales the remembered radius, not the current one, so repeated calls do not compound: radius
    // 2 at value 3 gives 6 each time.
    particles->shapeRadius = defaultRadius * Skill->GetValue();
}

STRONDEL_REGISTER(CircularParticleExtender, "CircularParticleExtender", platform::TypeKind::Component)
    .Method("reshape", &CircularParticleExtender::reshape);
