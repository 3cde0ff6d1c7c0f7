/*
 * Keeps each started routine in a reusable slot and resumes it when its wait is over. Start takes
 * over the coroutine frame and runs it at once to its first suspension; later ResumeFrame and
 * ResumeEndOfFrame scan the slots, and Finish frees a slot and destroys its frame. Game code may
 * start or stop routines while it runs, so slots are looked up again by index after such a call,
 * and a slot marked executing is not finished until that code returns.
 */
#include "platform/loop/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/base/Assert.h"
#include "platform/loop/Engine.h"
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
    STRONDEL_ASSERT(!slot.inUse && !slot.handle);
    slot.handle = handle;
    slot.owner = owner.Id();
    // A new generation makes ids of the slot's earlier routines stale. Zero means no routine, so a
    // counter that wraps from 4294967295 goes to 1.
    slot.generation += 1;
    if (slot.generation == 0) slot.generation = 1;
    slot.inUse = true;
    slot.executing = false;
    slot.stopRequested = false;
    ++running_;
    const RoutineId id{index, slot.generation};
    // The owner lists the id before the first run, because a routine that ends in that run is
    // removed from the list by Finish, and the returned id is then already stale.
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
        // Its own code is running: the frame goes once that code returns.
        slot.stopRequested = true;
        return;
    }
    Finish(id.index);
}

void RoutineScheduler::Finish(std::uint32_t index) {
    Slot& slot = slots_[index];
    if (!slot.inUse) return;
    STRONDEL_ASSERT(!slot.executing);
    STRONDEL_ASSERT(running_ > 0);
    // The slot is copied out and freed before the frame is destroyed at the end: destructors of
    // the routine's locals run there and may call back into the scheduler, even reusing this slot.
    Routine::Handle handle = slot.handle;
    const ObjectId owner = slot.owner;
    const RoutineId id{index, slot.generation};
    slot.handle = {};
    slot.inUse = false;
    slot.stopRequested = false;
    free_.push_back(index);
    --running_;
    if (auto* behaviour = ObjectRegistry::ResolveAs<Behaviour>(owner)) {
        auto& list = behaviour->routines_;
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
    }
    if (handle) handle.destroy();
}

void RoutineScheduler::Resume(std::uint32_t index, std::uint64_t frame, bool inEndPass) {
    const Routine::Handle handle = slots_[index].handle;
    slots_[index].executing = true;
    // Stays true unless the body returned without a stored error. Contain swallows the exception
    // after logging it, so this flag is how the code below learns of it.
    bool failed = true;
    Engine::Contain(ObjectRegistry::Resolve(slots_[index].owner), "Routine", [&handle, &failed] {
        handle.resume();
        if (std::exception_ptr error = handle.promise().error) std::rethrow_exception(error);
        failed = false;
    });
    Slot& after = slots_[index];  // the vector may have grown while the routine ran
    after.executing = false;
    after.suspendedFrame = frame;
    after.suspendedInEndPass = inEndPass;
    if (failed || handle.done() || after.stopRequested) {
        Finish(index);
        return;
    }
    after.waitKind = handle.promise().wait.kind;
    after.waitUntil = handle.promise().wait.until;
}

bool RoutineScheduler::PredicateHolds(std::uint32_t index) {
    // The predicate is game code and lives in the routine's frame: the slot counts as executing
    // while it runs, so a stop it causes waits until it has returned.
    slots_[index].executing = true;
    // This reference points into the coroutine frame, not into slots_, so it survives growth of
    // the vector during the call.
    const std::function<bool()>& predicate = slots_[index].handle.promise().wait.predicate;
    bool holds = false;
    bool failed = true;
    Engine::Contain(ObjectRegistry::Resolve(slots_[index].owner), "WaitUntil", [&predicate, &holds, &failed] {
        holds = !predicate || predicate();
        failed = false;
    });
    Slot& after = slots_[index];
    after.executing = false;
    if (failed || after.stopRequested) {
        Finish(index);
        return false;
    }
    return holds;
}

bool RoutineScheduler::Ready(std::uint32_t index, std::uint64_t frame, double gameTime, double realTime) {
    const Slot& slot = slots_[index];
    // A routine that suspended in frame 10 is first ready in frame 11, even if its wait is already
    // over.
    if (!slot.inUse || slot.executing || slot.suspendedFrame >= frame) return false;
    switch (slot.waitKind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::EndOfFrame:
            return false;
        case RoutineWait::Kind::GameSeconds:
            // The tolerance absorbs rounding in summed frame steps, so a deadline missed by a tiny
            // fraction does not cost another frame.
            return gameTime + 1e-9 >= slot.waitUntil;
        case RoutineWait::Kind::RealSeconds:
            return realTime + 1e-9 >= slot.waitUntil;
        case RoutineWait::Kind::Until:
            return PredicateHolds(index);
        case RoutineWait::Kind::Operation: {
            const RoutineWait& wait = slot.handle.promise().wait;
            return !wait.operation || wait.operation->isDone();
        }
    }
    return false;
}

void RoutineScheduler::ResumeFrame(std::uint64_t frame, double gameTime, double realTime) {
    // Routines started meanwhile take slots past `count`, or freed slots with a suspended frame of
    // this frame: neither resumes in this pass.
    const std::size_t count = slots_.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (Ready(i, frame, gameTime, realTime)) Resume(i, frame, false);
    }
}

void RoutineScheduler::ResumeEndOfFrame(std::uint64_t frame) {
    // Start passes this flag on, so a routine started during the pass that waits for the end of
    // frame is not resumed again by it.
    inEndOfFramePass_ = true;
    const std::size_t count = slots_.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        const Slot& slot = slots_[i];
        if (!slot.inUse || slot.executing) continue;
        if (slot.waitKind != RoutineWait::Kind::EndOfFrame) continue;
        // Suspended during this very pass: wait for the next frame's.
        if (slot.suspendedFrame == frame && slot.suspendedInEndPass) continue;
        Resume(i, frame, true);
    }
    inEndOfFramePass_ = false;
}

void RoutineScheduler::StopAll() {
    // The size is read again each round because destroying a frame can start routines. Executing
    // ones are skipped, as Finish must not destroy a frame whose code is on the stack.
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].inUse && !slots_[i].executing) Finish(i);
    }
}

}  // namespace platform
