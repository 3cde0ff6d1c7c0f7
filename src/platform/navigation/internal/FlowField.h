#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace platform {

class NavMeshTiles;

// A grid laid over one mesh (ground plane, one walkable layer) holding, for every cell, the
// distance along the mesh to one goal: the field the horde walks down.
//
// Walkable cells are those whose centre and four corners lie on the mesh, so an agent whose
// centre stays in walkable cells stays on the mesh and out of every obstacle. Distances come from
// fast marching (first-order eikonal, four neighbours) ordered by an untidy bucket queue, which
// makes a build linear in the number of cells. A build is sliced: Advance does a bounded number
// of cells per call and the previous field stays in use until the new one is complete.
//
// Cost: the arrays are sized once per mesh; building, sampling and constraining allocate nothing.
class FlowField {
public:
    struct Sample {
        glm::vec2 direction{0.0f};  // unit, down the field
        float distance = 0.0f;      // along the mesh to the goal
        bool valid = false;
    };

    // Lays the grid over the mesh's bounds and marks its walkable cells.
    void Init(const NavMeshTiles& tiles);
    // Marks again the cells of the rectangle [min, max] (x, z) after the mesh changed there.
    void RefreshMask(const NavMeshTiles& tiles, const glm::vec2& min, const glm::vec2& max);
    bool initialized() const { return width_ > 0; }
    float cellSize() const { return cell_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int walkableCells() const;

    // Starts a build towards `goal`, dropping one in progress. False when no walkable cell lies
    // near the goal (nothing starts). With `users`, the build stops once every one of those points
    // has its distance and the front has gone kUserMargin further: the field covers where the
    // agents are, not the whole level (cells beyond read as off the field).
    bool StartBuild(const glm::vec2& goal, const glm::vec2* users = nullptr, std::size_t userCount = 0);
    bool building() const { return building_; }
    // Up to `budget` cells of the build; true when it finished and became the current field.
    bool Advance(int budget, int& cellsDone);
    bool ready() const { return ready_; }
    glm::vec2 goal() const { return goal_; }
    glm::vec2 buildGoal() const { return buildGoal_; }

    Sample At(const glm::vec2& point) const;
    bool Walkable(const glm::vec2& point) const;
    float Height(const glm::vec2& point, float fallback) const;
    // `from` moved by `delta`, in steps no longer than half a cell, sliding along the blocked cells
    // it meets. An agent already outside the walkable cells may move back into them.
    glm::vec2 Constrain(const glm::vec2& from, const glm::vec2& delta) const;

private:
    static constexpr float kFar = 1.0e30f;
    static constexpr float kUserMargin = 5.0f;
    static constexpr int kBuckets = 32;  // power of two, more than the keys one cell spans
    static constexpr int kKeysPerCell = 8;

    int CellIndex(const glm::vec2& point) const;  // -1 outside the grid
    // 2 walkable, 1 on the mesh's rim (centre on the mesh, a corner off it), 0 off the mesh.
    int Level(const glm::vec2& point) const;
    glm::vec2 Centre(int x, int z) const;
    float Solve(std::size_t cell) const;
    glm::vec2 CellDirection(std::size_t cell) const;
    void Push(int cell, int key);
    int PopMin();

    float cell_ = 0.5f;
    float inverseCell_ = 2.0f;
    float originX_ = 0.0f;
    float originZ_ = 0.0f;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> walkable_;
    std::vector<std::uint8_t> centreIn_;
    std::vector<std::uint8_t> cornerIn_;  // (width + 1) x (height + 1)
    std::vector<float> heights_;

    std::vector<float> field_;      // the current field
    std::vector<float> known_;      // the build's frozen distances (far elsewhere)
    std::vector<float> tentative_;  // the build's trial distances
    static constexpr std::uint8_t kOpen = 0, kTrial = 1, kFrozen = 2, kBlocked = 3;
    struct Entry {
        std::int32_t cell = 0;
        std::int32_t next = -1;
    };
    std::vector<std::uint8_t> state_;
    std::vector<Entry> entries_;
    std::size_t entryCount_ = 0;
    std::size_t pending_ = 0;
    std::vector<std::uint8_t> needed_;
    std::vector<std::uint32_t> neededCells_;
    std::size_t neededLeft_ = 0;
    float stopAt_ = kFar;
    std::array<std::int32_t, kBuckets> heads_{};
    int currentKey_ = 0;
    bool building_ = false;
    bool ready_ = false;
    glm::vec2 goal_{0.0f};
    glm::vec2 buildGoal_{0.0f};
};

// The sampling side is inline: the horde step calls it for every agent, every frame.

inline int FlowField::CellIndex(const glm::vec2& point) const {
    const float fx = (point.x - originX_) * inverseCell_;
    const float fz = (point.y - originZ_) * inverseCell_;
    if (!(fx >= 0.0f) || !(fz >= 0.0f)) return -1;  // NaN too
    const int x = static_cast<int>(fx);
    const int z = static_cast<int>(fz);
    if (x >= width_ || z >= height_) return -1;
    return z * width_ + x;
}

inline bool FlowField::Walkable(const glm::vec2& point) const {
    const int index = CellIndex(point);
    return index >= 0 && walkable_[static_cast<std::size_t>(index)];
}

inline float FlowField::Height(const glm::vec2& point, float fallback) const {
    const int index = CellIndex(point);
    if (index < 0 || !centreIn_[static_cast<std::size_t>(index)]) return fallback;
    return heights_[static_cast<std::size_t>(index)];
}

inline int FlowField::Level(const glm::vec2& point) const {
    const int index = CellIndex(point);
    if (index < 0) return 0;
    const auto i = static_cast<std::size_t>(index);
    return walkable_[i] ? 2 : centreIn_[i] ? 1 : 0;
}

inline glm::vec2 FlowField::Constrain(const glm::vec2& from, const glm::vec2& delta) const {
    const float length2 = delta.x * delta.x + delta.y * delta.y;
    if (!(length2 > 0.0f)) return from;
    const float halfCell = 0.5f * cell_;
    const int steps =
        length2 <= halfCell * halfCell ? 1 : std::max(1, static_cast<int>(std::ceil(std::sqrt(length2) / halfCell)));
    const glm::vec2 step = delta / static_cast<float>(steps);
    glm::vec2 p = from;
    int level = Level(p);
    for (int i = 0; i < steps; ++i) {
        // Never down: from a walkable cell only into walkable ones, from the mesh's rim only onto
        // the mesh, and from off the mesh (a hole just carved under the agent) anywhere.
        glm::vec2 q = p + step;
        int reached = Level(q);
        if (reached < level) {
            q = glm::vec2(p.x + step.x, p.y);
            reached = Level(q);
            if (reached < level) {
                q = glm::vec2(p.x, p.y + step.y);
                reached = Level(q);
                if (reached < level) break;
            }
        }
        p = q;
        level = reached;
    }
    return p;
}

inline glm::vec2 FlowField::CellDirection(std::size_t cell) const {
    // Upwind differences: towards the lower neighbour on each axis, none where both are higher.
    // Cells off the field are far, so the way never leads into them.
    const auto w = static_cast<std::size_t>(width_);
    const float t = field_[cell];
    const float left = field_[cell - 1], right = field_[cell + 1];
    const float down = field_[cell - w], up = field_[cell + w];
    float gx = 0.0f, gz = 0.0f;
    if (left < t || right < t) gx = left < right ? (t - left) : (right - t);
    if (down < t || up < t) gz = down < up ? (t - down) : (up - t);
    const float length2 = gx * gx + gz * gz;
    if (!(length2 > 1e-12f)) return glm::vec2(0.0f);
    return glm::vec2(-gx, -gz) / std::sqrt(length2);
}

inline FlowField::Sample FlowField::At(const glm::vec2& point) const {
    // The way of the cell the point is in. Neighbouring cells' ways differ by a few degrees in the
    // open, and agents turn smoothly through them; blending them would point into the obstacle
    // where two ways part (the ridge behind it, the fan at its corners).
    Sample sample;
    if (!ready_) return sample;
    const int index = CellIndex(point);
    if (index < 0) return sample;
    const auto cell = static_cast<std::size_t>(index);
    const float t = field_[cell];
    if (t >= kFar || !walkable_[cell]) return sample;
    sample.direction = CellDirection(cell);
    sample.distance = t;
    sample.valid = sample.direction != glm::vec2(0.0f) || t <= cell_;
    return sample;
}

}  // namespace platform
