#include "hud/DamageNumberFades.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "hud/DamageNumberFader.h"

#include "hud/UIDamageviewer.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/objects/SceneObject.h"

namespace Orbek::Strondel {
namespace {

constexpr double kNoFade = std::numeric_limits<double>::infinity();

struct Waiting {
    platform::Handle<UIDamageviewer> viewer;
    double at;
    std::uint32_t restart;
};

// Orders the heap so that the soonest end is on top.
bool LaterEnd(const Waiting& a, const Waiting& b) { return a.at > b.at; }

struct FadeState {
    std::vector<Waiting> waiting;  // from `head` on, by start time
    std::size_t head = 0;
    std::vector<Waiting> ending;  // a heap by end time: the fading displays
    platform::Handle<DamageNumberFader> fader;
};

FadeState& State() {
    static FadeState state;
    return state;
}

const bool kRunReset = platform::Engine::AddRunReset([] {
    State().waiting.clear();
    State().head = 0;
    State().ending.clear();
    State().fader.Reset();
});

// The entry is the display's latest fade.
bool Current(const UIDamageviewer& viewer, const Waiting& entry) { return viewer.restartCount() == entry.restart; }

}  // namespace

void DamageNumberFades::Wait(UIDamageviewer& viewer, double at, std::uint32_t restart) {
    FadeState& state = State();
    if (state.head == state.waiting.size()) {
        state.waiting.clear();
        state.head = 0;
    } else if (state.head > 1024 && state.head * 2 > state.waiting.size()) {
        // Slides the live part down in place; the storage stays.
        state.waiting.erase(state.waiting.begin(), state.waiting.begin() + static_cast<std::ptrdiff_t>(state.head));
        state.head = 0;
    }
    state.waiting.push_back({platform::Handle<UIDamageviewer>(viewer), at, restart});
    if (!state.fader) {
        platform::SceneObject& object = platform::SceneObject::Create("DamageNumberFader", viewer.gameObject().scene());
        state.fader = object.AddComponent<DamageNumberFader>();
    }
}

std::size_t DamageNumberFades::Count() {
    const FadeState& state = State();
    std::size_t count = 0;
    for (const Waiting& entry : state.ending) {
        const UIDamageviewer* viewer = entry.viewer.Get();
        if (viewer && viewer->fading_ && Current(*viewer, entry)) ++count;
    }
    for (std::size_t i = state.head; i < state.waiting.size(); ++i) {
        const UIDamageviewer* viewer = state.waiting[i].viewer.Get();
        if (viewer && !viewer->fading_ && viewer->fadeStart() == state.waiting[i].at &&
            Current(*viewer, state.waiting[i]))
            ++count;
    }
    return count;
}

void DamageNumberFades::Step() {
    FadeState& state = State();
    const double now = platform::Time::GameTimePrecise();
    const float frameTime = platform::Time::DeltaTime();
    // The fades whose wait is over begin, and go on by themselves; stale entries of restarted
    // fades are dropped. Neither runs game code, so the queue and the heap cannot change under
    // these loops except by what they do themselves.
    while (state.head < state.waiting.size() && state.waiting[state.head].at <= now + 1e-9) {
        const Waiting entry = state.waiting[state.head++];
        UIDamageviewer* viewer = entry.viewer.Get();
        if (!viewer || viewer->fading_ || viewer->fadeStart() != entry.at || !Current(*viewer, entry)) continue;
        const double end = viewer->BeginFade(now, frameTime);
        if (!viewer->fading_) continue;
        state.ending.push_back({entry.viewer, end, entry.restart});
        std::push_heap(state.ending.begin(), state.ending.end(), LaterEnd);
    }
    while (!state.ending.empty() && state.ending.front().at <= now + 1e-9) {
        std::pop_heap(state.ending.begin(), state.ending.end(), LaterEnd);
        const Waiting entry = state.ending.back();
        state.ending.pop_back();
        UIDamageviewer* viewer = entry.viewer.Get();
        if (viewer && viewer->fading_ && Current(*viewer, entry)) viewer->EndFade(now);
    }
}

}  // namespace Orbek::Strondel
