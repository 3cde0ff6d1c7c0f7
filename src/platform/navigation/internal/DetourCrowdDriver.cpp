/*
 * Wraps one dtCrowd for one mesh: callers add agents, set targets and call Update, then read
 * positions, velocities and route lengths back by index. The crowd is created by the first Add and
 * replaced by a larger one when count_ reaches capacity_, with the agents copied across in slot
 * order to keep their indices. SetTarget only files a request, which Detour works out during later
 * updates.
 */
#include "platform/navigation/internal/DetourCrowdDriver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "DetourCommon.h"
#include "DetourCrowd.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"

namespace platform {
namespace {

constexpr int kFirstCapacity = 64;
// Each crowd is initialised for this largest radius, from which Detour sizes its proximity grid
// and placement search, so ToDetour clamps wider agents to it.
constexpr float kMaxAgentRadius = 2.0f;

dtCrowdAgentParams ToDetour(const DetourCrowdDriver::Params& p) {
    dtCrowdAgentParams d{};
    d.radius = std::clamp(p.radius, 0.01f, kMaxAgentRadius);
    d.height = std::max(p.height, 0.01f);
    d.maxAcceleration = std::max(p.acceleration, 0.0f);
    d.maxSpeed = std::max(p.speed, 0.0f);
    d.collisionQueryRange = d.radius * 12.0f;
    d.pathOptimizationRange = d.radius * 30.0f;
    d.separationWeight = 2.0f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    d.obstacleAvoidanceType = 0;
    d.queryFilterType = 0;
    d.userData = nullptr;
    return d;
}

glm::vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }

}  // namespace

DetourCrowdDriver::DetourCrowdDriver(NavMeshTiles& tiles) : tiles_(tiles) {}

DetourCrowdDriver::~DetourCrowdDriver() { dtFreeCrowd(crowd_); }

void DetourCrowdDriver::Configure(dtCrowd& crowd) const {
    // DetourCrowd's own avoidance settings (adaptive sampling, 7 divisions, 2 rings, depth 5) are
    // kept: the agents on it are few, and the benchmarks compare against it as it comes.
    crowd.getEditableFilter(0)->setIncludeFlags(tiles_.filter().getIncludeFlags());
    crowd.getEditableFilter(0)->setExcludeFlags(tiles_.filter().getExcludeFlags());
}

bool DetourCrowdDriver::Grow() {
    const int capacity = capacity_ == 0 ? kFirstCapacity : capacity_ * 2;
    dtCrowd* grown = dtAllocCrowd();
    // The new crowd is set up before the old one is freed, so a failure here leaves the current
    // agents and capacity as they were, and Add returns -1.
    if (!grown || !grown->init(capacity, kMaxAgentRadius, tiles_.navMesh())) {
        dtFreeCrowd(grown);
        return false;
    }
    Configure(*grown);
    if (crowd_) {
        // Same indices in the new crowd: every slot is re-added in order, the free ones as
        // placeholders removed afterwards.
        std::vector<int> placeholders;
        glm::vec3 anywhere = tiles_.boundsMin();
        for (int i = 0; i < capacity_; ++i) {
            if (crowd_->getAgent(i)->active) {
                anywhere = ToVec(crowd_->getAgent(i)->npos);
                break;
            }
        }
        // addAgent takes the first free slot, so index i comes out right only while the slots
        // before it are filled. If a free slot 3 were skipped, agent 4 would land in it.
        for (int i = 0; i < capacity_; ++i) {
            const dtCrowdAgent* old = crowd_->getAgent(i);
            if (!old->active) {
                dtCrowdAgentParams p = ToDetour(Params{});
                grown->addAgent(&anywhere.x, &p);
                placeholders.push_back(i);
                continue;
            }
            const int index = grown->addAgent(old->npos, &old->params);
            if (index < 0) continue;
            dtCrowdAgent* agent = grown->getEditableAgent(index);
            dtVcopy(agent->vel, old->vel);
            // The corridor is not copied, so an agent that already had a route goes back to a
            // pending request and gets its path again in later updates.
            if (old->targetState != DT_CROWDAGENT_TARGET_NONE && old->targetState != DT_CROWDAGENT_TARGET_FAILED &&
                old->targetState != DT_CROWDAGENT_TARGET_VELOCITY) {
                grown->requestMoveTarget(index, old->targetRef, old->targetPos);
            }
        }
        for (int index : placeholders) grown->removeAgent(index);
        dtFreeCrowd(crowd_);
    }
    crowd_ = grown;
    capacity_ = capacity;
    return true;
}

int DetourCrowdDriver::Add(const glm::vec3& position, const glm::vec3& velocity, const Params& params) {
    if (count_ >= capacity_ && !Grow()) return -1;
    const dtCrowdAgentParams p = ToDetour(params);
    const int index = crowd_->addAgent(&position.x, &p);
    if (index < 0) return -1;
    // addAgent starts an agent at rest, so the velocity it arrives with has to be written
    // afterwards.
    dtVcopy(crowd_->getEditableAgent(index)->vel, &velocity.x);
    ++count_;
    return index;
}

void DetourCrowdDriver::Remove(int index) {
    // The active test keeps a second removal of the same index from lowering count_ twice, after
    // which Add would not call Grow although the crowd is full.
    if (!crowd_ || index < 0 || index >= capacity_ || !crowd_->getAgent(index)->active) return;
    crowd_->removeAgent(index);
    --count_;
}

void DetourCrowdDriver::SetParams(int index, const Params& params) {
    if (!crowd_ || index < 0) return;
    const dtCrowdAgentParams p = ToDetour(params);
    crowd_->updateAgentParameters(index, &p);
}

bool DetourCrowdDriver::SetTarget(int index, PolyRef ref, const glm::vec3& target) {
    return crowd_ && index >= 0 && crowd_->requestMoveTarget(index, static_cast<dtPolyRef>(ref), &target.x);
}

void DetourCrowdDriver::ClearTarget(int index) {
    if (crowd_ && index >= 0) crowd_->resetMoveTarget(index);
}

void DetourCrowdDriver::Teleport(int index, const glm::vec3& position) {
    if (!crowd_ || index < 0) return;
    dtCrowdAgent* agent = crowd_->getEditableAgent(index);
    const float extents[3] = {1.0f, 2.0f, 1.0f};
    dtPolyRef ref = 0;
    float nearest[3];
    crowd_->getNavMeshQuery()->findNearestPoly(&position.x, extents, crowd_->getFilter(0), &ref, nearest);
    if (!ref) return;
    // The corridor shrinks to the one polygon found, and neighbours, corners and local walls are
    // dropped, since they describe the surroundings of the old place.
    agent->corridor.reset(ref, nearest);
    agent->boundary.reset();
    agent->partial = false;
    agent->topologyOptTime = 0.0f;
    agent->targetReplanTime = 0.0f;
    agent->nneis = 0;
    agent->ncorners = 0;
    dtVset(agent->vel, 0.0f, 0.0f, 0.0f);
    dtVset(agent->nvel, 0.0f, 0.0f, 0.0f);
    dtVset(agent->dvel, 0.0f, 0.0f, 0.0f);
    dtVcopy(agent->npos, nearest);
    agent->state = DT_CROWDAGENT_STATE_WALKING;
    if (agent->targetState == DT_CROWDAGENT_TARGET_VALID || agent->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
        agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
        agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) {
        // Copied out first because requestMoveTarget writes these same fields of the agent. A new
        // request is needed because the reset corridor no longer leads to the target.
        const dtPolyRef targetRef = agent->targetRef;
        float target[3];
        dtVcopy(target, agent->targetPos);
        crowd_->requestMoveTarget(index, targetRef, target);
    }
}

void DetourCrowdDriver::MovePosition(int index, const glm::vec3& position) {
    if (!crowd_ || index < 0) return;
    dtCrowdAgent* agent = crowd_->getEditableAgent(index);
    agent->corridor.movePosition(&position.x, tiles_.query(), crowd_->getFilter(0));
    // The corridor slides along the surface and stops at walls, so on the ground plane the agent
    // ends where the corridor does, but at the height the caller passed.
    dtVcopy(agent->npos, agent->corridor.getPos());
    agent->npos[1] = position.y;
}

void DetourCrowdDriver::Update(float dt) {
    if (crowd_ && count_ > 0 && dt > 0.0f) crowd_->update(dt, nullptr);
}

// The getters below check neither crowd_ nor the index, unlike the changing methods above, so the
// index must come from a successful Add.
glm::vec3 DetourCrowdDriver::Position(int index) const { return ToVec(crowd_->getAgent(index)->npos); }
glm::vec3 DetourCrowdDriver::Velocity(int index) const { return ToVec(crowd_->getAgent(index)->vel); }
glm::vec3 DetourCrowdDriver::DesiredVelocity(int index) const { return ToVec(crowd_->getAgent(index)->nvel); }

float DetourCrowdDriver::Remaining(int index) const {
    const dtCrowdAgent* agent = crowd_->getAgent(index);
    if (agent->targetState == DT_CROWDAGENT_TARGET_NONE || agent->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        return 0.0f;
    }
    glm::vec3 from = ToVec(agent->npos);
    if (agent->ncorners == 0) return glm::length(ToVec(agent->targetPos) - from);
    float length = 0.0f;
    for (int i = 0; i < agent->ncorners; ++i) {
        const glm::vec3 corner = ToVec(&agent->cornerVerts[i * 3]);
        length += glm::length(corner - from);
        from = corner;
    }
    // The corners reach only a short way ahead. From (0,0,0) with corners (3,0,0) and (3,0,4) the
    // sum is 7; if the last corner is not the end and the target is at (3,0,10), the straight 6 is
    // added, giving 13.
    if (!(agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        length += glm::length(ToVec(agent->targetPos) - from);
    }
    return length;
}

bool DetourCrowdDriver::Pending(int index) const {
    const unsigned char state = crowd_->getAgent(index)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

PolyRef DetourCrowdDriver::Poly(int index) const { return crowd_->getAgent(index)->corridor.getFirstPoly(); }

}  // namespace platform
