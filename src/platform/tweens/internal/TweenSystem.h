#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/loop/TimerQueue.h"
#include "platform/objects/ObjectId.h"
#include "platform/tweens/Ease.h"
#include "platform/tweens/Tween.h"

namespace platform {

// The pool of tween records behind Tweens and Tween, and the per-frame step.
//
// Re-entrancy: no reference into the pool is held across a callback. Before a stored callback is
// called it is moved out of its record into a local, and moved back afterwards only if the record
// still holds the same tween (same generation) and nobody set a new callback meanwhile; so a
// callback may kill its own tween, start new ones (growing the pool) or replace its own callbacks.
class TweenSystem {
public:
    enum class Kind : std::uint8_t { Float, Vec3, Vec4, Move, LocalMove, LocalRotate, LookAt, Scale, Punch, Delay };

    struct Record {
        std::uint32_t generation = 1;
        bool active = false;
        Kind kind = Kind::Float;
        Ease ease = kDefaultEase;
        TimeMode mode = TimeMode::Game;
        std::int32_t vibrato = 0;
        float elasticity = 1.0f;
        double start = 0.0;
        double duration = 0.0;
        ObjectId owner;
        ObjectId target;  // the transform of a transform tween
        ObjectId bound;   // BindTo
        glm::vec4 from{0.0f};
        glm::vec4 to{0.0f};
        glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::function<void(float)> applyFloat;
        std::function<void(const glm::vec3&)> applyVec3;
        std::function<void(const glm::vec4&)> applyVec4;
        std::function<void()> call;  // a delayed call's action
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
    };

    TweenSystem();
    // The running engine's system; Running() is null when no engine runs.
    static TweenSystem& Get();
    static TweenSystem* Running();

    // A fresh record for a live owner (and target, if any); nullptr (and a none handle) otherwise.
    // The pointer is valid until the next call into the system.
    Record* Create(Kind kind, ObjectId owner, ObjectId target, double duration, TimeMode mode, Tween& handle);

    bool IsActive(const Tween& tween) const;
    void Kill(const Tween& tween, bool complete);
    // Tweens whose owner, target or bound owner is `owner` (a scene object also matches tweens of
    // its transform); tweens started by the kills' own callbacks are left alone.
    int KillAll(ObjectId owner, bool complete);
    // The live record of a handle, or nullptr; valid until the next call into the system.
    Record* Find(const Tween& tween);
    const Record* Find(const Tween& tween) const;
    double Elapsed(const Record& record) const;
    void SetTimeMode(Record& record, TimeMode mode);

    void Reserve(std::size_t records);
    std::size_t Capacity() const { return records_.capacity(); }
    std::size_t ActiveCount() const { return active_; }

    void Step();
    void Clear();

    static double Now(TimeMode mode);

private:
    bool OwnersAlive(const Record& record) const;
    bool Owns(const Tween& tween) const { return tween.run_ == run_ && Live(tween.index_, tween.generation_); }
    bool Live(std::uint32_t index, std::uint32_t generation) const {
        return index < records_.size() && records_[index].active && records_[index].generation == generation;
    }
    void StepOne(std::uint32_t index);
    // Applies eased progress `e` (exactly the end value when `atEnd`); false when the record went
    // away during a callback.
    bool Apply(std::uint32_t index, float e, bool atEnd);
    // Frees the record, then runs its action and completion callback.
    void Complete(std::uint32_t index);
    void Free(std::uint32_t index);
    template <class F, class... Args>
    bool CallStored(std::uint32_t index, F Record::*member, const char* what, const Args&... args);

    // Live tweens in the order they started (the order they step in). Entries of freed records
    // stay until the end of the next step; their generation no longer matches.
    struct OrderEntry {
        std::uint32_t index;
        std::uint32_t generation;
    };
    void CompactOrder();

    std::vector<Record> records_;

    std::uint32_t run_ = 0;  // tells this engine's handles from an earlier one's
    std::vector<std::uint32_t> free_;
    std::vector<OrderEntry> order_;
    std::size_t active_ = 0;
};

}  // namespace platform
