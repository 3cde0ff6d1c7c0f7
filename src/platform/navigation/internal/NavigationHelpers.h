/*
 * Turns the public fields of an agent into bounded, finite settings and supplies small vector
 * helpers for the navigation code.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/internal/AgentTable.h"

// What the parts of NavigationSystem share: reading an agent's settings and the ground-plane maths.

namespace platform {
namespace nav_internal {

inline constexpr float kMovedTolerance = 1e-3f;

inline glm::vec2 XZ(const glm::vec3& v) { return {v.x, v.z}; }

inline bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The finite test comes first because std::clamp would let NaN through. Infinity also gives the
// fallback, not the upper bound: a radius of 0 becomes 0.01, while an infinite one becomes 0.5.
inline float Sane(float v, float lo, float hi, float fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// Takes a snapshot, so later changes to the component's fields need another call.
inline AgentSettings ReadSettings(const NavMeshAgent& agent) {
    AgentSettings s;
    s.speed = Sane(agent.speed, 0.0f, 1000.0f, 0.0f);
    s.acceleration = Sane(agent.acceleration, 0.0f, 1.0e6f, 0.0f);
    s.angularSpeed = Sane(agent.angularSpeed, 0.0f, 1.0e6f, 0.0f);
    s.radius = Sane(agent.radius, 0.01f, 10.0f, 0.5f);
    s.height = Sane(agent.height, 0.01f, 100.0f, 2.0f);
    s.stoppingDistance = Sane(agent.stoppingDistance, 0.0f, 1.0e6f, 0.0f);
    s.priority = std::clamp(agent.avoidancePriority, 0, 199);
    s.autoBraking = agent.autoBraking;
    s.updateRotation = agent.updateRotation;
    return s;
}

}  // namespace nav_internal
}  // namespace platform
