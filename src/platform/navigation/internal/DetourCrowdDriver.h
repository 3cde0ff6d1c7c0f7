#pragma once

#include <glm/vec3.hpp>

#include "platform/navigation/internal/NavMeshTiles.h"

class dtCrowd;

namespace platform {

// The agents of one mesh that DetourCrowd moves: those with a destination of their own (and,
// with the horde switched off, all of them). A thin layer over dtCrowd that speaks glm and grows
// the crowd when it fills up, keeping every agent's index.
class DetourCrowdDriver {
public:
    struct Params {
        float radius = 0.5f;
        float height = 2.0f;
        float speed = 3.5f;
        float acceleration = 8.0f;
    };

    explicit DetourCrowdDriver(NavMeshTiles& tiles);
    ~DetourCrowdDriver();
    DetourCrowdDriver(const DetourCrowdDriver&) = delete;
    DetourCrowdDriver& operator=(const DetourCrowdDriver&) = delete;

    // The index of the new agent, -1 when Detour refused it.
    int Add(const glm::vec3& position, const glm::vec3& velocity, const Params& params);
    void Remove(int index);
    void SetParams(int index, const Params& params);
    bool SetTarget(int index, PolyRef ref, const glm::vec3& target);
    void ClearTarget(int index);
    // Puts the agent at `position` keeping its target.
    void Teleport(int index, const glm::vec3& position);
    // Moves the agent's corridor along the surface to `position` (after a relative move).
    void MovePosition(int index, const glm::vec3& position);

    void Update(float dt);

    glm::vec3 Position(int index) const;
    glm::vec3 Velocity(int index) const;
    glm::vec3 DesiredVelocity(int index) const;
    // Length of the route left to the target (straight beyond the corners Detour looks ahead to).
    float Remaining(int index) const;
    bool Pending(int index) const;
    // The polygon the agent stands on.
    PolyRef Poly(int index) const;
    int count() const { return count_; }

private:
    bool Grow();
    void Configure(dtCrowd& crowd) const;

    NavMeshTiles& tiles_;
    dtCrowd* crowd_ = nullptr;
    int capacity_ = 0;
    int count_ = 0;
};

}  // namespace platform
