#include "platform/loop/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/base/Log.h"
#include "platform/loop/Time.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/ObjectRegistry.h"

namespace platform {

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineId RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.handle = handle;
    slot.owner = owner.Id();
    slot.generation += 1;
    if (slot.generation == 0) slot.generation = 1;
    slot.inUse = true;
    slot.executing = false;
    slot.stopRequested = false;
    ++running_;
    const RoutineId id{index, slot.generation};
    owner.routines_.push_back(id);
    Resume(index, Time::FrameCount(), inEndOfFramePass_);
    return id;
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return id.index < slots_.size() && slots_[id.index].inUse && slots_[id.index].generation == id.generation &&
           !slots_[id.index].stopRequested;
}

void RoutineScheduler::Stop(RoutineId id) {
    if (!IsRunning(id)) return;
    Slot& slot = slots_[id.index];
    if (slot.executing) {
        // A routine stopping itself: its frame is destroyed once it suspends.
        slot.stopRequested = true;
        return;
    }
    Finish(id.index);
}

void RoutineScheduler::Finish(std::uint32_t index) {
    Slot& slot = slots_[index];
    if (!slot.inUse) return;
    Routine::Handle handle = slot.handle;
    const ObjectId owner = slot.owner;
    const RoutineId id{index, slot.generation};
    slot.handle = {};
    slot.inUse = false;
    slot.executing = false;
    slot.stopRequested = false;
    free_.push_back(index);
    --running_;
    if (auto* behaviour = dynamic_cast<Behaviour*>(ObjectRegistry::Resolve(owner))) {
        auto& list = behaviour->routines_;
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
    }
    if (handle) handle.destroy();
}

void RoutineScheduler::Resume(std::uint32_t index, std::uint64_t frame, bool inEndPass) {
    Slot& slot = slots_[index];
    slot.executing = true;
    Routine::Handle handle = slot.handle;
    handle.resume();
    Slot& after = slots_[index];  // the vector may have grown while the routine ran
    after.executing = false;
    after.suspendedFrame = frame;
    after.suspendedInEndPass = inEndPass;
    if (handle.promise().error) {
        const std::string where = [&] {
            if (Object* owner = ObjectRegistry::Resolve(after.owner)) return "Routine of " + owner->ToString();
            return std::string("Routine");
        }();
        try {
            std::rethrow_exception(handle.promise().error);
        } catch (const std::exception& e) {
            Log::Exception(where, e);
        } catch (...) {
            Log::UnknownException(where);
        }
        Finish(index);
        return;
    }
    if (handle.done() || after.stopRequested) Finish(index);
}

bool RoutineScheduler::Ready(const Slot& slot, std::uint64_t frame, double gameTime, double realTime) const {
    if (!slot.inUse || slot.executing || slot.suspendedFrame >= frame) return false;
    const RoutineWait& wait = slot.handle.promise().wait;
    switch (wait.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::EndOfFrame:
            return false;
        case RoutineWait::Kind::GameSeconds:
            return gameTime + 1e-9 >= wait.until;
        case RoutineWait::Kind::RealSeconds:
            return realTime + 1e-9 >= wait.until;
        case RoutineWait::Kind::Until:
            return !wait.predicate || wait.predicate();
        case RoutineWait::Kind::Operation:
            return !wait.operation || wait.operation->isDone();
    }
    return false;
}

void RoutineScheduler::ResumeFrame(std::uint64_t frame, double gameTime, double realTime) {
    currentFrame_ = frame;
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        bool ready;
        try {
            ready = Ready(slots_[i], frame, gameTime, realTime);
        } catch (const std::exception& e) {
            Log::Exception("Routine wait condition", e);
            Finish(static_cast<std::uint32_t>(i));
            continue;
        }
        if (ready) Resume(static_cast<std::uint32_t>(i), frame, false);
    }
}

void RoutineScheduler::ResumeEndOfFrame(std::uint64_t frame) {
    inEndOfFramePass_ = true;
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Slot& slot = slots_[i];
        if (!slot.inUse || slot.executing) continue;
        if (slot.handle.promise().wait.kind != RoutineWait::Kind::EndOfFrame) continue;
        // Suspended during this very pass: wait for the next frame's.
        if (slot.suspendedFrame == frame && slot.suspendedInEndPass) continue;
        Resume(static_cast<std::uint32_t>(i), frame, true);
    }
    inEndOfFramePass_ = false;
}

void RoutineScheduler::StopAll() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].inUse && !slots_[i].executing) Finish(i);
    }
}

}  // namespace platform
