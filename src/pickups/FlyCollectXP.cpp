/*
 * Carries an experience pickup from waiting to granting. Enabling starts Detector, which polls the
 * distance to the player, then moves the pickup frame by frame, and on arrival deactivates it and
 * calls gainXP to raise OnXPPickUp. Player and range are read from GameParameters at each check,
 * so a change to either counts at the next one.
 */
#include "pickups/FlyCollectXP.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/loop/Time.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/GameParameters.h"

float FlyCollectXP::collectDistance() const {
    GameParameters* params = GameParameters::TryInstance();
    return params ? params->collectFlyDistance : 0.0f;
}

platform::SceneObject* FlyCollectXP::Collector() const {
    GameParameters* params = GameParameters::TryInstance();
    return params ? params->PlayerInstance.Get() : nullptr;
}

float FlyCollectXP::distanceToPlayer() const {
    const platform::SceneObject* player = Collector();
    if (!player) return std::numeric_limits<float>::infinity();
    return glm::distance(transform().position(), player->transform().position());
}

void FlyCollectXP::gainXP(float /*amount*/) {
    if (!XPargs) XPargs = std::make_unique<XPGainArgs>();
    XPargs->Amount = 1.0f;
    Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    if (main && main->eventManager) main->eventManager->InvokeEvent(EventTypes::OnXPPickUp, XPargs.get());
}

void FlyCollectXP::OnEnable() { StartRoutine(Detector()); }

void FlyCollectXP::OnDisable() { StopAllRoutines(); }

platform::Routine FlyCollectXP::Detector() {
    co_await platform::EndOfFrame();
    for (;;) {
        if (!gameObject().activeInHierarchy()) co_return;
        // Passing this test also proves that a player exists, since a missing one is infinitely
        // far away; the unchecked use of Collector() below relies on it.
        if (!(distanceToPlayer() < collectDistance())) {
            co_await platform::WaitSeconds(0.5f);
            continue;
        }
        const float now = platform::Time::GameTime();
        // The start is captured once per flight, while the target is read again each frame, so the
        // path bends after a moving player.
        if (flystart < 0.0f) {
            flystart = now;
            tempVel = transform().position();
        }
        progress = now - flystart;
        // The flight takes half a second from any distance: 0.25 s in, t is 0.5 and the pickup is
        // halfway.
        const float t = std::clamp(2.0f * progress, 0.0f, 1.0f);
        const glm::vec3 target = Collector()->transform().position();
        // The end of the flight is the player's position itself, so the arrival test (exactly 0)
        // holds whatever the rounding of the lerp.
        transform().SetPosition(t >= 1.0f ? target : tempVel + (target - tempVel) * t);
        if (distanceToPlayer() == 0.0f) {
            gameObject().SetActive(false);
            // A negative flystart lets the next enabling begin a new flight from wherever the
            // pickup is then.
            flystart = -1.0f;
            progress = 0.0f;
            gainXP(0.0f);
            co_return;
        }
        co_await platform::EndOfFrame();
    }
}

STRONDEL_REGISTER(FlyCollectXP, "FlyCollectXP", platform::TypeKind::Component).Method("gainXP", &FlyCollectXP::gainXP);
