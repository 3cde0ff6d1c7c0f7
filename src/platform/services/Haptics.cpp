/*
 * Passes impulses to one replaceable backend behind an on/off switch. Both live in a single state
 * object that a run reset replaces whole, destroying the installed backend.
 */
#include "platform/services/Haptics.h"

#include "platform/loop/Engine.h"
#include "platform/services/LogHapticsBackend.h"

namespace platform {
namespace {

struct HapticsState {
    bool enabled = true;
    std::unique_ptr<HapticsBackend> backend = std::make_unique<LogHapticsBackend>();
};

HapticsState& State() {
    static HapticsState state;
    return state;
}

const bool kRunReset = Engine::AddRunReset([] { State() = HapticsState{}; });

}  // namespace

void Haptics::Play(HapticImpulse impulse) {
    HapticsState& state = State();
    if (!state.enabled) return;
    // Capturing the state by reference is fine because it is a static.
    Engine::Contain(nullptr, "Haptics", [&state, impulse] { state.backend->Play(impulse); });
}

void Haptics::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Haptics::IsEnabled() { return State().enabled; }

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    State().backend = backend ? std::move(backend) : std::make_unique<LogHapticsBackend>();
}

// The reference holds until the next SetBackend or run reset, since either destroys the backend.
HapticsBackend& Haptics::Backend() { return *State().backend; }

}  // namespace platform
