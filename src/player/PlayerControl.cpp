/*
 * Moves the player each frame from an input adapter and keeps the animator's "Speed" value in step
 * with it. OnStart picks the adapter from the object's own components, OnSceneLoadComplete fetches
 * the navigation agent and registers for the turret and shoot events, and OnUpdate then does the
 * walking. The turret events set or clear _turretmode, which decides whether OnUpdate gets past
 * its guard. When the input stops, the tween in fade_ lowers smooth and Check copies it to the
 * animator.
 */
#include "player/PlayerControl.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/input/Input.h"
#include "platform/loop/Application.h"
#include "platform/loop/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/presentation/Animator.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/tweens/Tween.h"
#include "platform/tweens/Tweens.h"
#include "play/GameParameters.h"
#include "play/InGameManager.h"
#include "play/XPGainArgs.h"
#include "player/IPlayerInputAdapter.h"
#include "skills/IncrementingProperty.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::Listener;

// Defined here because the header only forward-declares XPGainArgs, and unique_ptr needs the
// complete type to destroy it.
PlayerControl::PlayerControl() = default;
PlayerControl::~PlayerControl() = default;

// The handle stores a plain Component, so the interface is recovered by a cast on each call; a
// null handle gives null.
IPlayerInputAdapter* PlayerControl::InputAdapter() const {
    return dynamic_cast<IPlayerInputAdapter*>(_inputAdapter.Get());
}

bool PlayerControl::SetInputAdapter(platform::Component& adapter) {
    if (!dynamic_cast<IPlayerInputAdapter*>(&adapter)) return false;
    _inputAdapter = &adapter;
    return true;
}

void PlayerControl::OnStart() {
    // The first component that implements the interface wins, in component order.
    for (const auto& component : gameObject().components()) {
        if (dynamic_cast<IPlayerInputAdapter*>(component.get())) {
            _inputAdapter = component.get();
            break;
        }
    }
    platform::Application::SetTargetFrameRate(60);
    if (GameParameters* parameters = GameParameters::TryInstance()) parameters->PlayerInstance = &gameObject();
}

void PlayerControl::OnSceneLoadComplete() {
    agent = GetComponent<platform::NavMeshAgent>();
    if (EventManager* bus = MainManager::ExistingBus()) {
        bus->Register(EventTypes::TurretModeActivated, Listener::Of<&PlayerControl::TurretMode>(this), true);
        bus->Register(EventTypes::TurretModeDeactivated, Listener::Of<&PlayerControl::PlayerMode>(this), true);
        bus->Register(EventTypes::Shoot, Listener::Of<&PlayerControl::Shoot>(this), true);
    }
    // A loaded scene starts in walking mode: agent on and flag cleared, as PlayerMode leaves them.
    if (platform::NavMeshAgent* navAgent = agent.Get()) navAgent->SetEnabled(true);
    _turretmode = false;
}

void PlayerControl::TurretMode(EventArgs*) {
    if (platform::Animator* a = animator.Get()) a->SetBool("Turretmode", true);
    if (platform::NavMeshAgent* navAgent = agent.Get()) navAgent->SetEnabled(false);
    // The flag also keeps the agent off: it stops OnUpdate before the walking branch, which would
    // enable the agent again.
    _turretmode = true;
}

void PlayerControl::PlayerMode(EventArgs*) {
    if (platform::Animator* a = animator.Get()) a->SetBool("Turretmode", false);
    if (platform::NavMeshAgent* navAgent = agent.Get()) navAgent->SetEnabled(true);
    _turretmode = false;
}

void PlayerControl::Shoot(EventArgs*) {
    if (platform::Animator* a = animator.Get()) a->SetTrigger("Shoot");
}

// Keeps x and z inside the PosLimits rectangle and leaves the height alone. With limits (5, 8), x
// 7 becomes 5 and z -9 becomes -8. The absolute values keep the clamp bounds in order when a limit
// is negative.
void PlayerControl::clampPos() {
    PosTemp = transform().position();
    PosTemp.x = std::clamp(PosTemp.x, -std::abs(PosLimits.x), std::abs(PosLimits.x));
    PosTemp.z = std::clamp(PosTemp.z, -std::abs(PosLimits.y), std::abs(PosLimits.y));
    transform().SetPosition(PosTemp);
    if (platform::Animator* a = animator.Get()) {
        a->transform().SetLocalPosition(glm::vec3(0.0f));
        a->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

void PlayerControl::Check() {
    if (platform::Animator* a = animator.Get()) a->SetFloat("Speed", smooth);
}

void PlayerControl::OnUpdate() {
    // Developer key: experience while U is held, in every state.
    if (platform::Input::KeyHeld(platform::KeyCode::U)) {
        // Made once and reused while the key is held; the bus gets a raw pointer and this object
        // keeps ownership.
        if (!XPargs) XPargs = std::make_unique<XPGainArgs>();
        XPargs->Amount = 1.0f;
        if (EventManager* bus = MainManager::ExistingBus()) bus->InvokeEvent(EventTypes::OnXPPickUp, XPargs.get());
    }

    IPlayerInputAdapter* input = InputAdapter();
    const GameParameters* parameters = GameParameters::TryInstance();
    // Without GameParameters the state counts as the menu, so the player does not walk.
    const GameState state = parameters ? parameters->State : GameState::WelcomeMenu;
    if (!input || (state != GameState::Playing && state != GameState::WaveWarning) || _turretmode) return;

    const glm::vec3 v = input->getInput();
    const float length = glm::length(v);
    MainManager* main = MainManager::Existing();
    const Orbek::Strondel::InGameManager* igm = main ? main->IGM.Get() : nullptr;
    const bool paused = igm && igm->Paused;
    platform::Animator* a = animator.Get();
    // A pause counts as no input: a held drag then fades "Speed" out instead of walking.
    if (length > 0.0f && !paused) {
        platform::NavMeshAgent* navAgent = agent.Get();
        // Walking again ends a fade still running, which would overwrite "Speed".
        fade_.Kill();
        if (navAgent && !navAgent->enabled()) navAgent->SetEnabled(true);
        // Dividing by the length keeps the drag from changing the walking speed: (0.3, 0, 0.4) has
        // length 0.5 and gives (0.6, 0, 0.8). Below the threshold the direction is zero, which
        // avoids dividing by almost nothing.
        const glm::vec3 direction = length <= 0.00001f ? glm::vec3(0.0f) : v / length;
        IncrementingProperty* walk = speedMod.Get();
        const float walkSpeed = walk ? walk->GetValue() : 0.0f;
        // The handle is read again after SetEnabled, so an agent destroyed meanwhile means no
        // move.
        if (navAgent = agent.Get(); navAgent) navAgent->Move(direction * walkSpeed * platform::Time::DeltaTime());
        transform().SetForward(v);
        // Unlike the move, the animation follows the drag length: length 0.5 with speed 2 gives 1.
        if (platform::Animator* an = animator.Get()) an->SetFloat("Speed", length * speed);
        return;
    }
    if (!a) return;
    // Read back from the animator because the walking branch writes "Speed" there without updating
    // smooth.
    smooth = a->GetFloat("Speed");
    // One fade at a time: a fade started every frame would restart from the value the last one
    // wrote and hold "Speed" where it was.
    if (smooth > 0.0f && !fade_.IsActive()) {
        // The tween callbacks capture a handle instead of the raw pointer, so a step that runs
        // after the player is gone does nothing.
        const platform::Handle<PlayerControl> self(this);
        fade_ = platform::Tweens::Value(*this, smooth, 0.0f, 0.3f, [self](float value) {
                    if (PlayerControl* control = self.Get()) control->smooth = value;
                }).OnUpdate([self] {
            if (PlayerControl* control = self.Get()) control->Check();
        });
    }
}

STRONDEL_REGISTER(PlayerControl, "PlayerControl", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("animator", &PlayerControl::animator)
    .Field("speed", &PlayerControl::speed)
    .Field("speedMod", &PlayerControl::speedMod)
    .Field("PosLimits", &PlayerControl::PosLimits)
    .Method("clampPos", &PlayerControl::clampPos);
