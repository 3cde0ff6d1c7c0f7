#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/navigation/NavMeshHit.h"
#include "platform/navigation/NavigationStats.h"
#include "platform/navigation/internal/AgentTable.h"
#include "platform/navigation/internal/DetourCrowdDriver.h"
#include "platform/navigation/internal/FlowField.h"
#include "platform/navigation/internal/NavMeshTiles.h"
#include "platform/navigation/internal/SeparationGrid.h"
#include "platform/objects/ObjectId.h"

namespace platform {

class Behaviour;
class NavMeshAgent;
class NavMeshObstacle;
class Scene;
class Transform;

// The navigation of one run: the meshes of the loaded scenes, the enabled agents, the tile-cache
// obstacles, and the once-per-frame update that moves the agents (a step of the engine's frame,
// before OnLateUpdate). One per Engine, owned by it.
//
// The horde: on each mesh, the destinations set close to the mesh's shared target (within
// kShareRadius of its newest position, and no farther than a target moving at kTargetSpeed could
// have gone since the last one) move that target there, so it follows whatever the many agents
// are chasing; a destination far from it starts a new target only once the old one has had no
// new destination for kTargetHoldSeconds. While at least kHordeJoin agents share the
// target (down to kHordeLeave) they move on a flow field towards its newest position; the others
// with a destination, and all of them below that number, move on DetourCrowd. A sharing agent
// whose destination falls more than kKeepRadius behind the target goes back to DetourCrowd with it.
//
// Re-entrancy: nothing here calls game code. Components are reached through their ids, resolved
// again at every use; agents are records in a dense table reached through AgentIds; a mesh is
// reached through its index and checked against its scene before use.
class NavigationSystem {
public:
    static constexpr float kShareRadius = 1.5f;
    static constexpr float kTargetSpeed = 12.0f;
    static constexpr float kKeepRadius = 10.0f;
    static constexpr double kTargetHoldSeconds = 1.5;
    static constexpr int kHordeJoin = 8;
    static constexpr int kHordeLeave = 4;
    static constexpr int kFieldCellsPerFrame = 2500;
    static constexpr int kFramesBetweenFields = 12;
    static constexpr float kDestinationReach = 4.0f;

    static NavigationSystem& Get();

    // ---- agents ----
    void Enable(NavMeshAgent& agent);
    void Disable(NavMeshAgent& agent);
    bool SetDestination(const NavMeshAgent& agent, const glm::vec3& target);
    void ResetPath(const NavMeshAgent& agent);
    void Move(const NavMeshAgent& agent, const glm::vec3& offset);
    bool Warp(const NavMeshAgent& agent, const glm::vec3& position);
    const AgentRecord* Find(const NavMeshAgent& agent) const;
    bool Pending(const AgentRecord& record) const;

    // ---- mesh sources ----
    // A walkable surface or static obstacle was enabled or disabled.
    void SourceChanged(const Behaviour& source, bool enabled);
    void ObstacleChanged(const NavMeshObstacle& obstacle, bool on);
    void ObstacleGone(ObjectId obstacle);

    // ---- queries ----
    bool Sample(const glm::vec3& source, float maxDistance, NavMeshHit& hit);
    bool Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit);
    bool HasMesh();
    void SetHordeEnabled(bool enabled) { hordeEnabled_ = enabled; }
    bool HordeEnabled() const { return hordeEnabled_; }
    const NavigationStats& stats() const { return stats_; }

    // Builds the meshes that are due and drops those whose scene left.
    void EnsureBuilt();
    void Update();
    void Clear();

    // ---- for tests ----
    AgentMover MoverOf(const NavMeshAgent& agent) const;
    // The mesh of the scene, or null.
    const NavMeshTiles* MeshOf(const Scene& scene) const;
    const FlowField* FieldOf(const Scene& scene) const;
    // Obstacle changes still waiting for their tiles on any mesh.
    bool TilesPending() const;

private:
    struct MeshSlot {
        int sceneHandle = 0;
        std::string sceneName;
        std::unique_ptr<NavMeshTiles> tiles;
        std::unique_ptr<DetourCrowdDriver> crowd;
        FlowField field;
        std::vector<ObjectId> builtFrom;
        bool hasTarget = false;
        glm::vec3 target{0.0f};
        double lastJoin = 0.0;
        bool hordeActive = false;
        int framesSinceField = 0;
        bool maskChanged = false;
        bool tilesBusy = false;
        bool obstaclesFullSaid = false;
        glm::vec2 changedMin{0.0f};
        glm::vec2 changedMax{0.0f};
    };
    struct ObstacleRecord {
        ObjectId component;
        bool wanted = false;
        bool applied = false;
        // Its component is destroyed; the record stays until its cut is taken out.
        bool gone = false;
        int mesh = -1;
        std::uint32_t ref = 0;
        glm::vec3 center{0.0f};
        glm::vec3 half{0.0f};
        float yaw = 0.0f;
    };

    static AgentId IdOf(const NavMeshAgent& agent);
    MeshSlot* MeshAt(int index) const;
    int MeshIndexOf(int sceneHandle) const;
    Scene* SceneOf(int sceneHandle) const;
    void BuildMesh(int sceneHandle);
    void DropMesh(int index);
    // The nearest point of mesh `index` within `reach` of `point`.
    bool Nearest(int index, const glm::vec3& point, float reach, glm::vec3& nearest, PolyRef& ref) const;
    // The nearest point of any mesh within `reach`; the mesh index, or -1.
    int NearestOnAny(const glm::vec3& point, float reach, glm::vec3& nearest, PolyRef& ref) const;

    void Bind(AgentRecord& record, int mesh, const glm::vec3& position, PolyRef poly);
    void Unbind(AgentRecord& record);
    // Places the agent at `position` (or takes it off the meshes), keeping its destination.
    void Place(AgentRecord& record, const glm::vec3& position);
    bool ApplyDestination(AgentRecord& record, const glm::vec3& target);
    void SetMover(AgentRecord& record, AgentMover mover);
    void WriteTransform(AgentRecord& record);

    void SyncObstacles();
    void MarkTilesChanged(MeshSlot& mesh, const glm::vec3& center, const glm::vec3& half);
    void StepTiles(MeshSlot& mesh);
    void SyncAgents();
    void UpdateMembership(int mesh);
    void StepField(MeshSlot& mesh);
    void StepDetour(int mesh, float dt);
    void StepHorde(int mesh, float dt);
    void GatherNeighbours(int mesh);
    void Separate();
    void SteerHorde(const MeshSlot& mesh, float dt);
    void WriteTransforms(float dt);

    std::vector<std::unique_ptr<MeshSlot>> meshes_;
    std::vector<int> dirtyScenes_;
    AgentTable agents_;
    std::vector<ObstacleRecord> obstacles_;
    bool hordeEnabled_ = true;
    NavigationStats stats_;
    // Scratch of the horde step, kept between frames.
    SeparationGrid grid_;
    struct Neighbour {
        float radius;
        std::int16_t priority;
        bool horde;
    };
    std::vector<glm::vec2> points_;
    std::vector<float> radii_;
    std::vector<Neighbour> neighbours_;
    std::vector<std::uint32_t> pointAgent_;
    std::vector<glm::vec2> push_;
    std::vector<Neighbour> sortedNeighbours_;
    std::vector<glm::vec2> sortedPush_;
    // The agents' transforms, resolved once per update by SyncAgents and used by WriteTransforms
    // in the same update (nothing in between runs game code); stale after it.
    std::vector<Transform*> transforms_;
    std::vector<NavMeshAgent*> components_;
};

}  // namespace platform
