/*
 * Component side of a navigation agent whose moving state lives in a record held by
 * NavigationSystem. Enabling and disabling the component go straight to that system, as do the
 * commands. The getters look the record up on each call and fall back to a neutral value when
 * there is none.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/navigation/internal/NavigationSystem.h"
#include "platform/objects/Transform.h"
#include "platform/reflection/TypeBuilder.h"

namespace platform {

// UINT32_MAX marks an agent without a slot; one destroyed while still holding a slot is disabled
// here.
NavMeshAgent::~NavMeshAgent() {
    if (agentSlot_ != UINT32_MAX) NavigationSystem::Get().Disable(*this);
}

void NavMeshAgent::OnEnable() { NavigationSystem::Get().Enable(*this); }

void NavMeshAgent::OnDisable() { NavigationSystem::Get().Disable(*this); }

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    return NavigationSystem::Get().SetDestination(*this, target);
}

// Without a destination this is the agent's own recorded position, and without a record the
// transform's.
glm::vec3 NavMeshAgent::destination() const {
    const AgentRecord* record = NavigationSystem::Get().Find(*this);
    if (!record) return transform().position();
    return record->hasDestination ? record->destination : record->position;
}

void NavMeshAgent::ResetPath() { NavigationSystem::Get().ResetPath(*this); }

bool NavMeshAgent::hasPath() const {
    const AgentRecord* record = NavigationSystem::Get().Find(*this);
    return record && record->hasDestination;
}

bool NavMeshAgent::pathPending() const {
    const AgentRecord* record = NavigationSystem::Get().Find(*this);
    return record && NavigationSystem::Get().Pending(*record);
}

// Also 0 when no destination is set, so a test for arrival should ask hasPath as well.
float NavMeshAgent::remainingDistance() const {
    const AgentRecord* record = NavigationSystem::Get().Find(*this);
    return record && record->hasDestination ? record->remaining : 0.0f;
}

void NavMeshAgent::Move(const glm::vec3& offset) { NavigationSystem::Get().Move(*this, offset); }

bool NavMeshAgent::Warp(const glm::vec3& position) { return NavigationSystem::Get().Warp(*this, position); }

// Mesh index 0 is valid; a negative one means the agent is on no mesh.
bool NavMeshAgent::isOnNavMesh() const {
    const AgentRecord* record = NavigationSystem::Get().Find(*this);
    return record && record->mesh >= 0;
}

glm::vec3 NavMeshAgent::velocity() const {
    const AgentRecord* record = NavigationSystem::Get().Find(*this);
    return record ? record->velocity : glm::vec3(0.0f);
}

glm::vec3 NavMeshAgent::desiredVelocity() const {
    const AgentRecord* record = NavigationSystem::Get().Find(*this);
    return record ? record->desiredVelocity : glm::vec3(0.0f);
}

// ResetPath is the one method registered here; the others are reachable from C++ only through the
// class itself.
STRONDEL_REGISTER(NavMeshAgent, "NavMeshAgent", TypeKind::Component)
    .Field("speed", &NavMeshAgent::speed)
    .Field("angularSpeed", &NavMeshAgent::angularSpeed)
    .Field("acceleration", &NavMeshAgent::acceleration)
    .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
    .Field("radius", &NavMeshAgent::radius)
    .Field("height", &NavMeshAgent::height)
    .Field("avoidancePriority", &NavMeshAgent::avoidancePriority)
    .Field("autoBraking", &NavMeshAgent::autoBraking)
    .Field("updateRotation", &NavMeshAgent::updateRotation)
    .Method("ResetPath", &NavMeshAgent::ResetPath);

}  // namespace platform
