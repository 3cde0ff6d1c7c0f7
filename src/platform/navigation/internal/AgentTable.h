#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/base/Assert.h"
#include "platform/navigation/internal/NavMeshTiles.h"
#include "platform/objects/ObjectId.h"

namespace platform {

class Transform;

enum class AgentMover : std::uint8_t { None, Detour, Horde };

// An agent's settings as the update uses them (read from its component every frame, sanitised).
struct AgentSettings {
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float stoppingDistance = 0.0f;
    int priority = 50;
    bool autoBraking = true;
    bool updateRotation = true;
    bool operator==(const AgentSettings&) const = default;
};

// Everything the navigation layer keeps about one enabled agent. What the horde step reads and
// writes every frame comes first, in two cache lines.
struct AgentRecord {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 destination{0.0f};
    glm::vec3 desiredVelocity{0.0f};
    float remaining = 0.0f;
    AgentSettings settings;
    int mesh = -1;  // the mesh it stands on; -1 off every mesh
    AgentMover mover = AgentMover::None;
    bool arrived = false;
    bool hasDestination = false;
    bool sharesTarget = false;  // its destination follows its mesh's shared target
    bool targetDirty = false;   // a new destination not yet handed to its mover

    ObjectId component;  // the NavMeshAgent
    // Its object's; lives as long as the record does (the component leaves the table before its
    // object goes), but is used only once the component resolved.
    Transform* transform = nullptr;
    std::uint32_t slot = 0;
    int crowdIndex = -1;
    PolyRef poly = 0;
    PolyRef destinationPoly = 0;
    glm::vec3 written{0.0f};      // what the agent last wrote to its transform (or found there)
    std::uint64_t seenStamp = 0;  // the transform's change stamp after that; another: someone moved it
};

struct AgentId {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;
};

// The enabled agents, packed in a dense array (the update walks it front to back), reached
// from their components through ids: a slot index plus a generation, so an id kept by a
// component that was removed, or by one from an earlier run, finds nothing instead of another
// agent. Removing swaps the last record into the hole.
class AgentTable {
public:
    AgentId Add() {
        std::uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& s = slots_[slot];
        STRONDEL_ASSERT(!s.live);
        s.dense = static_cast<std::uint32_t>(dense_.size());
        s.live = true;
        dense_.push_back({});
        dense_.back().slot = slot;
        return {slot, s.generation};
    }

    AgentRecord* Find(AgentId id) {
        if (id.slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.slot];
        return s.live && s.generation == id.generation ? &dense_[s.dense] : nullptr;
    }
    const AgentRecord* Find(AgentId id) const { return const_cast<AgentTable*>(this)->Find(id); }

    void Remove(AgentId id) {
        if (!Find(id)) return;
        Slot& s = slots_[id.slot];
        const std::uint32_t hole = s.dense;
        STRONDEL_ASSERT(hole < dense_.size() && dense_[hole].slot == id.slot);
        if (hole + 1 != dense_.size()) {
            dense_[hole] = dense_.back();
            slots_[dense_[hole].slot].dense = hole;
        }
        dense_.pop_back();
        s.live = false;
        ++s.generation;
        free_.push_back(id.slot);
    }

    // Forgets every agent; ids handed out before match nothing afterwards.
    void Clear() {
        for (std::uint32_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].live) {
                slots_[i].live = false;
                ++slots_[i].generation;
                free_.push_back(i);
            }
        }
        dense_.clear();
    }

    std::size_t size() const { return dense_.size(); }
    AgentRecord& operator[](std::size_t i) { return dense_[i]; }
    const AgentRecord& operator[](std::size_t i) const { return dense_[i]; }

private:
    struct Slot {
        std::uint32_t dense = 0;
        std::uint32_t generation = 1;
        bool live = false;
    };
    std::vector<AgentRecord> dense_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace platform
