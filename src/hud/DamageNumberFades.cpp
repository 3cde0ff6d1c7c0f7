#include "hud/DamageNumberFades.h"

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

struct FadeState {
    std::vector<Waiting> waiting;  // from `head` on, by start time
    std::size_t head = 0;
    std::vector<platform::Handle<UIDamageviewer>> fading;
    platform::Handle<DamageNumberFader> fader;
};

FadeState& State() {
    static FadeState state;
    return state;
}

const bool kRunReset = platform::Engine::AddRunReset([] {
    State().waiting.clear();
    State().head = 0;
    State().fading.clear();
    State().fader.Reset();
});

// The entry is the display's latest fade.
bool Current(const UIDamageviewer& viewer, const Waiting& entry) {
    return viewer.restartCount() == entry.restart && viewer.fadeStart() == entry.at;
}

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
    for (const auto& handle : state.fading) {
        if (const UIDamageviewer* viewer = handle.Get(); viewer && viewer->fadeStart() != kNoFade) ++count;
    }
    for (std::size_t i = state.head; i < state.waiting.size(); ++i) {
        const UIDamageviewer* viewer = state.waiting[i].viewer.Get();
        if (viewer && !viewer->fading_ && Current(*viewer, state.waiting[i])) ++count;
    }
    return count;
}

void DamageNumberFades::Step() {
    FadeState& state = State();
    const double now = platform::Time::GameTimePrecise();
    const float frameTime = platform::Time::DeltaTime();
    // The fades whose wait is over join the fading list; stale entries of restarted fades go.
    while (state.head < state.waiting.size() && state.waiting[state.head].at <= now + 1e-9) {
        const Waiting& entry = state.waiting[state.head++];
        UIDamageviewer* viewer = entry.viewer.Get();
        if (!viewer || viewer->fading_ || !Current(*viewer, entry)) continue;
        viewer->fading_ = true;
        state.fading.push_back(entry.viewer);
    }
    auto& fading = state.fading;
    for (std::size_t i = 0; i < fading.size();) {
        UIDamageviewer* viewer = fading[i].Get();
        // A fade step runs no game code, so the list cannot change under this loop.
        if (viewer && viewer->FadeStep(now, frameTime)) {
            ++i;
            continue;
        }
        if (viewer) viewer->fading_ = false;
        fading[i] = fading.back();
        fading.pop_back();
    }
}

}  // namespace Orbek::Strondel
