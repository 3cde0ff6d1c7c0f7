#include "enemies/RetargetSchedule.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "enemies/EnemyNavMeshMove.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/objects/Handle.h"

namespace Orbek::Strondel {
namespace {

// The engine's timers take a due time as reached within this much of the frame's time.
constexpr double kDueSlack = 1e-9;

struct Entry {
    double due = 0.0;
    std::uint64_t sequence = 0;
    platform::Handle<EnemyNavMeshMove> move;
    std::int32_t count = 0;
};

// Earliest on top; among equals, the first scheduled.
bool Later(const Entry& a, const Entry& b) { return a.due != b.due ? a.due > b.due : a.sequence > b.sequence; }

struct State {
    std::vector<Entry> heap;
    std::vector<Entry> due;  // the frame's batch, kept for its storage
    std::uint64_t nextSequence = 0;
    // The armed timer: only the one with the current token runs the schedule, and it is due no
    // later than the heap's top.
    std::uint32_t token = 0;
    double armedFor = std::numeric_limits<double>::infinity();
};

State& Schedule() {
    static State state;
    return state;
}

void RunDue(std::uint32_t token);

void ArmFor(double due) {
    State& s = Schedule();
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    const std::uint32_t token = ++s.token;
    s.armedFor = due;
    engine->Schedule(
        due - platform::Time::GameTimePrecise(), platform::TimeMode::Game, platform::ObjectId{},
        [token] { RunDue(token); }, "Retarget");
}

void RunDue(std::uint32_t token) {
    State& s = Schedule();
    if (token != s.token) return;  // a later arming replaced this one
    s.armedFor = std::numeric_limits<double>::infinity();
    const double now = platform::Time::GameTimePrecise();
    s.due.clear();
    while (!s.heap.empty() && s.heap.front().due <= now + kDueSlack) {
        std::pop_heap(s.heap.begin(), s.heap.end(), Later);
        s.due.push_back(s.heap.back());
        s.heap.pop_back();
    }
    // In the order they were scheduled, as the engine runs a frame's due timers.
    std::sort(s.due.begin(), s.due.end(), [](const Entry& a, const Entry& b) { return a.sequence < b.sequence; });
    // The calls schedule the next re-targets into the heap; the batch is read by index, a copy
    // at a time, so they may.
    for (std::size_t i = 0; i < s.due.size(); ++i) {
        const Entry entry = s.due[i];
        EnemyNavMeshMove* move = entry.move.Get();
        if (!move) continue;
        platform::Engine::Contain(move, "Delayer", [&entry] {
            if (EnemyNavMeshMove* m = entry.move.Get()) m->reAttachDestination(true, entry.count);
        });
    }
    s.due.clear();
    if (!s.heap.empty() && s.heap.front().due < s.armedFor) ArmFor(s.heap.front().due);
}

void ResetForNewRun() {
    State& s = Schedule();
    s.heap.clear();
    s.due.clear();
    ++s.token;
    s.armedFor = std::numeric_limits<double>::infinity();
}
const bool g_registered = platform::Engine::AddRunReset(&ResetForNewRun);

}  // namespace

void RetargetSchedule::After(EnemyNavMeshMove& move, float seconds, std::int32_t count) {
    (void)g_registered;
    State& s = Schedule();
    Entry entry;
    entry.due = platform::Time::GameTimePrecise() + platform::Time::Duration(seconds);
    entry.sequence = s.nextSequence++;
    entry.move = platform::Handle<EnemyNavMeshMove>(&move);
    entry.count = count;
    s.heap.push_back(entry);
    std::push_heap(s.heap.begin(), s.heap.end(), Later);
    if (entry.due < s.armedFor) ArmFor(entry.due);
}

std::size_t RetargetSchedule::Pending() { return Schedule().heap.size(); }

}  // namespace Orbek::Strondel
