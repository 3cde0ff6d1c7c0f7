#pragma once

#include <cstdint>
#include <vector>

#include "platform/loop/Routine.h"
#include "platform/objects/ObjectId.h"

namespace platform {

class Behaviour;

// Runs the routines of all behaviours. A routine resumes at most once per frame, never in the
// frame in which it suspended (except end-of-frame waits).
//
// A routine's frame is never destroyed while game code of that routine runs (its body or its wait
// predicate): a stop requested meanwhile, by the routine itself or by anything it calls, takes
// effect once that code has returned, and the routine is not resumed after it.
class RoutineScheduler {
public:
    ~RoutineScheduler();

    RoutineId Start(Behaviour& owner, Routine routine);
    void Stop(RoutineId id);
    bool IsRunning(RoutineId id) const;

    void ResumeFrame(std::uint64_t frame, double gameTime, double realTime);
    void ResumeEndOfFrame(std::uint64_t frame);
    std::size_t RunningCount() const { return running_; }
    void StopAll();

private:
    struct Slot {
        Routine::Handle handle{};
        ObjectId owner;
        std::uint32_t generation = 0;
        std::uint64_t suspendedFrame = 0;
        // The wait it suspended on, copied out of its frame: the passes over every slot then read
        // no routine's frame but the ones whose time may have come.
        RoutineWait::Kind waitKind = RoutineWait::Kind::NextFrame;
        double waitUntil = 0.0;
        bool inUse = false;
        bool executing = false;  // its body or its wait predicate is running
        bool stopRequested = false;
        bool suspendedInEndPass = false;
    };
    // Runs the routine until it suspends or ends; frees the slot when it ended or was stopped.
    void Resume(std::uint32_t index, std::uint64_t frame, bool inEndPass);
    void Finish(std::uint32_t index);
    // Whether the routine's wait is over; false (and the routine is gone) when it was stopped or
    // failed while its predicate ran.
    bool Ready(std::uint32_t index, std::uint64_t frame, double gameTime, double realTime);
    bool PredicateHolds(std::uint32_t index);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t running_ = 0;
    bool inEndOfFramePass_ = false;
};

}  // namespace platform
