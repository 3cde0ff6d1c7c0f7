/*
 * Static front for NavigationSystem; the two spatial queries first turn away area masks without
 * bit 0.
 */
#include "platform/navigation/NavMesh.h"

#include "platform/navigation/internal/NavigationSystem.h"

namespace platform {
namespace {
// The mesh has one area, area 0.
bool MatchesWalkable(int areaMask) { return (areaMask & 1) != 0; }
}  // namespace

bool NavMesh::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    // Cleared before the mask test, so a rejected mask leaves no earlier result in `hit`.
    hit = NavMeshHit{};
    if (!MatchesWalkable(areaMask)) return false;
    return NavigationSystem::Get().Sample(source, maxDistance, hit);
}

bool NavMesh::Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit, int areaMask) {
    // A mask of 2 lacks bit 0, so the ray counts as stopped at its source.
    if (!MatchesWalkable(areaMask)) {
        hit = NavMeshHit{source, 0.0f, true};
        return true;
    }
    return NavigationSystem::Get().Raycast(source, target, hit);
}

bool NavMesh::HasMesh() { return NavigationSystem::Get().HasMesh(); }

void NavMesh::SetHordeEnabled(bool enabled) { NavigationSystem::Get().SetHordeEnabled(enabled); }

bool NavMesh::HordeEnabled() { return NavigationSystem::Get().HordeEnabled(); }

NavigationStats NavMesh::Stats() { return NavigationSystem::Get().stats(); }

}  // namespace platform
