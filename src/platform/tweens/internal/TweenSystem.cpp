/*
 * Keeps tweens and delayed calls in a pool of reusable records and advances them once per Step.
 * Create takes a slot and appends its index and generation to the order list; Step walks that
 * list, and StepOne works out progress, applies the value, runs the update callback and completes
 * the record at its end. User callbacks may kill tweens, destroy owners or grow the pool at any
 * point, so the code goes back to indices and generations after each one instead of trusting a
 * reference. Freed records leave stale order entries behind, which are skipped and then compacted
 * at the end of Step.
 */
#include "platform/tweens/internal/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/loop/internal/EngineSystems.h"
#include "platform/objects/ObjectRegistry.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"

namespace platform {
namespace {

// Durations come as floats (0.2f is a little over 0.2) and sums of 1/60 s steps fall a hair short
// of round numbers: a tween is due once it is within a microsecond plus float rounding of its end.
double DueTolerance(double duration) { return 1e-6 + duration * 1.2e-7; }
constexpr float kPi = 3.14159265358979323846f;

// A none id counts as alive because target and bound are optional; the owner is mandatory and is
// resolved directly instead.
bool Alive(ObjectId id) { return id.IsNone() || ObjectRegistry::Resolve(id) != nullptr; }

// The punch's offset from the start, as a share of the punch, at linear progress t.
float PunchOffset(float t, int vibrato, float elasticity) {
    // Written as a negation so that NaN also gives no offset. Eased progress outside the range, as
    // an overshooting curve produces, rests at the start value too.
    if (!(t > 0.0f) || t >= 1.0f) return 0.0f;
    const int swings = 1 + std::max(0, vibrato);
    const float x = t * static_cast<float>(swings);
    // Rounding can bring x up to swings when t is just below 1; the cap keeps that in the last
    // swing. Example: vibrato 10 gives 11 swings, so t = 0.5 has x = 5.5, k = 5 and amplitude
    // 6/11, and being odd it swings below the start by about 0.55 times elasticity.
    const int k = std::min(static_cast<int>(x), swings - 1);
    const float amplitude = static_cast<float>(swings - k) / static_cast<float>(swings);
    const float offset = std::sin(kPi * (x - static_cast<float>(k))) * amplitude;
    return k % 2 == 0 ? offset : -offset * std::clamp(elasticity, 0.0f, 1.0f);
}

}  // namespace

TweenSystem::TweenSystem() {
    static std::uint32_t runs = 0;
    // Numbers start at 1 and go into every handle made here, since index and generation alone can
    // coincide between two systems.
    run_ = ++runs;
}

TweenSystem& TweenSystem::Get() { return Engine::Require().systems().tweens; }

TweenSystem* TweenSystem::Running() {
    Engine* engine = Engine::Current();
    return engine ? &engine->systems().tweens : nullptr;
}

double TweenSystem::Now(TimeMode mode) {
    return mode == TimeMode::Real ? Time::RealTimePrecise() : Time::GameTimePrecise();
}

bool TweenSystem::OwnersAlive(const Record& r) const {
    return ObjectRegistry::Resolve(r.owner) != nullptr && Alive(r.target) && Alive(r.bound);
}

TweenSystem::Record* TweenSystem::Create(Kind kind, ObjectId owner, ObjectId target, double duration, TimeMode mode,
                                         Tween& handle) {
    // Cleared first, so that a refused start leaves the caller with a none handle.
    handle = Tween{};
    if (owner.IsNone() || !ObjectRegistry::Resolve(owner)) return nullptr;
    if (!target.IsNone() && !ObjectRegistry::Resolve(target)) return nullptr;
    std::uint32_t index;
    if (!free_.empty()) {
        // A reused slot keeps the generation that Free advanced, which sets the new handle apart
        // from older ones to the same slot.
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[index];
    r.active = true;
    r.kind = kind;
    r.ease = kind == Kind::Punch ? Ease::Linear : kDefaultEase;
    r.mode = mode;
    r.vibrato = 0;
    r.elasticity = 1.0f;
    r.start = Now(mode);
    r.duration = std::isfinite(duration) && duration > 0.0 ? duration : 0.0;
    r.owner = owner;
    r.target = target;
    r.bound = ObjectId{};
    ++active_;
    order_.push_back({index, r.generation});
    handle = Tween(index, r.generation, run_);
    // The pointer leads into the pool, so the caller must be done with it before another tween can
    // be created.
    return &r;
}

TweenSystem::Record* TweenSystem::Find(const Tween& tween) { return Owns(tween) ? &records_[tween.index_] : nullptr; }

const TweenSystem::Record* TweenSystem::Find(const Tween& tween) const {
    return Owns(tween) ? &records_[tween.index_] : nullptr;
}

bool TweenSystem::IsActive(const Tween& tween) const {
    const Record* r = Find(tween);
    return r && OwnersAlive(*r);
}

double TweenSystem::Elapsed(const Record& r) const { return std::max(0.0, Now(r.mode) - r.start); }

void TweenSystem::SetTimeMode(Record& r, TimeMode mode) {
    if (r.mode == mode) return;
    const double elapsed = Elapsed(r);
    r.mode = mode;
    // Shifts the start so that elapsed time carries over: 0.2 s into a tween, switching to a clock
    // that reads 50.0 gives a start of 49.8.
    r.start = Now(mode) - elapsed;
}

void TweenSystem::Free(std::uint32_t index) {
    Record& r = records_[index];
    // Makes a second Free harmless; without it the slot would enter the free list twice and be
    // shared by two tweens.
    if (!r.active) return;
    r.active = false;
    // Outdates all handles and order entries for this use of the slot. Zero is skipped on
    // wrap-around because default handles carry it.
    if (++r.generation == 0) r.generation = 1;
    r.applyFloat = nullptr;
    r.applyVec3 = nullptr;
    r.applyVec4 = nullptr;
    r.call = nullptr;
    r.onUpdate = nullptr;
    r.onComplete = nullptr;
    free_.push_back(index);
    --active_;
}

// Runs one stored callback and returns whether the tween is still there afterwards; on false the
// caller must not touch the record.
template <class F, class... Args>
bool TweenSystem::CallStored(std::uint32_t index, F Record::*member, const char* what, const Args&... args) {
    if (!OwnersAlive(records_[index])) {
        Free(index);
        return false;
    }
    const std::uint32_t generation = records_[index].generation;
    // Moved to a local because the callback may free this record or grow the pool while it is
    // running, which would destroy the function under its own feet.
    F callback = std::move(records_[index].*member);
    // A moved-from std::function has an unspecified state; the explicit null lets the later test
    // recognise a replacement.
    records_[index].*member = nullptr;
    if (callback) Engine::Contain(nullptr, what, [&callback, &args...] { callback(args...); });
    // If the slot was freed, and perhaps reused, restoring the callback would give it to the wrong
    // tween.
    if (!Live(index, generation)) return false;
    // A callback that replaced itself keeps the replacement.
    if (!(records_[index].*member)) records_[index].*member = std::move(callback);
    if (!OwnersAlive(records_[index])) {
        Free(index);
        return false;
    }
    return true;
}

// Writes the value for eased progress e and returns false if the tween is gone. With atEnd the
// stored end value is used directly, because from + (to - from) * 1 can miss it by float rounding.
bool TweenSystem::Apply(std::uint32_t index, float e, bool atEnd) {
    Record& r = records_[index];
    switch (r.kind) {
        case Kind::Float: {
            const float v = atEnd ? r.to.x : r.from.x + (r.to.x - r.from.x) * e;
            return CallStored(index, &Record::applyFloat, "Tween value", v);
        }
        case Kind::Vec3: {
            const glm::vec3 v = atEnd ? glm::vec3(r.to) : glm::vec3(r.from + (r.to - r.from) * e);
            return CallStored(index, &Record::applyVec3, "Tween value", v);
        }
        case Kind::Vec4: {
            const glm::vec4 v = atEnd ? r.to : r.from + (r.to - r.from) * e;
            return CallStored(index, &Record::applyVec4, "Tween value", v);
        }
        case Kind::Delay:
            return true;
        default:
            break;
    }
    auto* transform = static_cast<Transform*>(ObjectRegistry::Resolve(r.target));
    if (!transform) {
        Free(index);
        return false;
    }
    const glm::vec3 from(r.from);
    const glm::vec3 to(r.to);
    const glm::vec3 lerped = atEnd ? to : from + (to - from) * e;
    switch (r.kind) {
        case Kind::Move:
            transform->SetPosition(lerped);
            break;
        case Kind::LocalMove:
            transform->SetLocalPosition(lerped);
            break;
        case Kind::Scale:
            transform->SetLocalScale(lerped);
            break;
        case Kind::LocalRotate:
            transform->SetLocalRotation(atEnd ? r.toRotation : glm::slerp(r.fromRotation, r.toRotation, e));
            break;
        case Kind::LookAt:
            transform->SetRotation(atEnd ? r.toRotation : glm::slerp(r.fromRotation, r.toRotation, e));
            break;
        case Kind::Punch:
            // For a punch, `from` is the start scale and `to` is the punch vector, not an end
            // value, so the end restores `from`.
            transform->SetLocalScale(atEnd ? from : from + to * PunchOffset(e, r.vibrato, r.elasticity));
            break;
        default:
            break;
    }
    return true;
}

void TweenSystem::Complete(std::uint32_t index) {
    Record& r = records_[index];
    if (!OwnersAlive(r)) {
        Free(index);
        return;
    }
    const ObjectId owner = r.owner;
    const ObjectId target = r.target;
    const ObjectId bound = r.bound;
    // Both callbacks are taken out before Free, which would clear them.
    std::function<void()> call = std::move(r.call);
    std::function<void()> done = std::move(r.onComplete);
    r.call = nullptr;
    r.onComplete = nullptr;
    // Free first: the handle reads none inside the callbacks, and killing it there does nothing.
    Free(index);
    const auto stillOwned = [owner, target, bound] {
        return ObjectRegistry::Resolve(owner) != nullptr && Alive(target) && Alive(bound);
    };
    if (call) Engine::Contain(nullptr, "Delayed call", call);
    // The delayed call may have destroyed an owner, and then the completion must not run.
    if (done && stillOwned()) Engine::Contain(nullptr, "Tween completion", done);
}

void TweenSystem::StepOne(std::uint32_t index) {
    Record& r = records_[index];
    if (!OwnersAlive(r)) {
        Free(index);
        return;
    }
    const double elapsed = Now(r.mode) - r.start;
    // A zero duration ends here and never reaches the division below. For 0.5 s the tolerance is
    // about 1.06e-6, so a summed elapsed time of 0.4999999 is already due.
    const bool atEnd = !(r.duration > 0.0) || elapsed + DueTolerance(r.duration) >= r.duration;
    if (r.kind == Kind::Delay) {
        if (atEnd) Complete(index);
        return;
    }
    const float t = atEnd ? 1.0f : static_cast<float>(std::max(0.0, elapsed) / r.duration);
    // From here on only the index and atEnd are used: the setter may have grown the pool and left
    // `r` dangling.
    if (!Apply(index, EaseValue(r.ease, t), atEnd)) return;
    if (!CallStored(index, &Record::onUpdate, "Tween update")) return;
    if (atEnd) Complete(index);
}

void TweenSystem::Step() {
    // Tweens started by this step's callbacks are appended and wait for the next frame.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, since a callback that starts a tween appends to order_ and may reallocate it.
        // Positions stay valid because entries are removed only after the loop.
        const OrderEntry entry = order_[i];
        if (Live(entry.index, entry.generation)) StepOne(entry.index);
    }
    CompactOrder();
}

// Shifts live entries down in place, so tweens keep stepping in the order they were started.
void TweenSystem::CompactOrder() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (Live(order_[i].index, order_[i].generation)) order_[out++] = order_[i];
    }
    order_.resize(out);
}

void TweenSystem::Kill(const Tween& tween, bool complete) {
    // Read up front because the handle may be a field that a callback reassigns or destroys during
    // Apply.
    const std::uint32_t index = tween.index_;
    if (!Owns(tween)) return;
    if (!complete || !OwnersAlive(records_[index])) {
        Free(index);
        return;
    }
    // Stops here if the value setter itself killed the tween or destroyed an owner; completion
    // then does not run.
    if (!Apply(index, 1.0f, true)) return;
    Complete(index);
}

int TweenSystem::KillAll(ObjectId owner, bool complete) {
    if (owner.IsNone()) return 0;
    ObjectId transform;
    // Transform tweens carry the transform's id, so killing by scene object has to match that id
    // as well.
    if (auto* object = dynamic_cast<SceneObject*>(ObjectRegistry::Resolve(owner))) transform = object->transform().Id();
    // Tweens started by the kills' completion callbacks come after `count` and are left alone.
    const std::size_t count = order_.size();
    int killed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const OrderEntry entry = order_[i];
        // Also passes over tweens that an earlier kill's callbacks have ended, so they are not
        // counted.
        if (!Live(entry.index, entry.generation)) continue;
        const Record& r = records_[entry.index];
        const bool match =
            r.owner == owner || r.target == owner || r.bound == owner || (!transform.IsNone() && r.target == transform);
        if (!match) continue;
        Kill(Tween(entry.index, entry.generation, run_), complete);
        ++killed;
    }
    return killed;
}

void TweenSystem::Reserve(std::size_t records) {
    records_.reserve(records);
    free_.reserve(records);
    order_.reserve(records);
}

// Drops everything without running update or completion callbacks.
void TweenSystem::Clear() {
    // Records stay, with their generations, so a handle kept from an earlier run reads none.
    for (std::uint32_t i = 0; i < records_.size(); ++i) Free(i);
    order_.clear();
}

}  // namespace platform
