#include "hud/DamageNumberFades.h"

#include <vector>

#include "hud/DamageNumberFader.h"

#include "hud/UIDamageviewer.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/objects/SceneObject.h"

namespace Orbek::Strondel {
namespace {

struct FadeState {
    std::vector<platform::Handle<UIDamageviewer>> listed;
    platform::Handle<DamageNumberFader> fader;
};

FadeState& State() {
    static FadeState state;
    return state;
}

const bool kRunReset = platform::Engine::AddRunReset([] {
    State().listed.clear();
    State().fader.Reset();
});

}  // namespace

void DamageNumberFades::Add(UIDamageviewer& viewer) {
    FadeState& state = State();
    state.listed.emplace_back(viewer);
    if (!state.fader) {
        platform::SceneObject& object = platform::SceneObject::Create("DamageNumberFader", viewer.gameObject().scene());
        state.fader = object.AddComponent<DamageNumberFader>();
    }
}

std::size_t DamageNumberFades::Count() { return State().listed.size(); }

void DamageNumberFades::Step() {
    auto& listed = State().listed;
    const double now = platform::Time::GameTimePrecise();
    const float frameTime = platform::Time::DeltaTime();
    for (std::size_t i = 0; i < listed.size();) {
        UIDamageviewer* viewer = listed[i].Get();
        // A fade step runs no game code, so the list cannot change under this loop.
        if (viewer && viewer->FadeStep(now, frameTime)) {
            ++i;
            continue;
        }
        if (viewer) viewer->listed_ = false;
        listed[i] = listed.back();
        listed.pop_back();
    }
}

}  // namespace Orbek::Strondel
