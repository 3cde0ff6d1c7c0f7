/*
 * Brings a waiting fighter from the track side into a wagon seat, with OnTriggerEnter choosing the
 * path by the tag it meets. The player's touch plays the rescue effects and then either seats the
 * fighter after a delay, in the first level, or sends it walking; "WagonCheck" sends it walking
 * without effects, and "Wagon" ends the walk and seats it. `rescued` keeps a fighter from being
 * sent off twice. OnStart must have found the agent before the fighter can walk.
 */
#include "train/FighterPalController.h"

#include <glm/geometric.hpp>

#include "framework/boot/MainManager.h"
#include "framework/events/EventRunner.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/rendering/MeshRenderer.h"
#include "platform/store/Prefs.h"
#include "platform/tweens/Tweens.h"
#include "play/InGameManager.h"
#include "train/WagonController.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventRunner;

void FighterPalController::OnStart() { nvma = GetComponent<platform::NavMeshAgent>(); }

void FighterPalController::MoveToTrain() {
    // Set before the agent is checked, so a fighter that cannot walk still counts as rescued and
    // is not sent again.
    rescued = true;
    platform::NavMeshAgent* agent = nvma.Get();
    const platform::Transform* train = trainpos.Get();
    // The agent gets the train's position at the moment of the call, a fixed point and not an
    // object to follow.
    if (agent && train && agent->isActiveAndEnabled()) agent->SetDestination(train->position());
}

void FighterPalController::RescueEffects(platform::SceneObject& toucher) {
    const platform::Handle<FighterPalController> self(this);
    if (platform::MeshRenderer* body = bodymat.Get()) {
        const platform::Handle<platform::MeshRenderer> held(body);
        // The renderer's own colour: a shared material would turn every fighter at once.
        platform::Tweens::Value(*body, body->color, glm::vec4(0.0f, 1.0f, 1.0f, 1.0f), kColourTime,
                                [held](const glm::vec4& c) {
                                    if (platform::MeshRenderer* r = held.Get()) r->color = c;
                                });
    }
    if (platform::ParticleSystem* fx = ChangeFx.Get()) fx->Play();
    if (!self) return;
    Player = &toucher;
    if (platform::SceneObject* typing = Typing.Get()) typing->SetActive(false);
    if (!self) return;
    rescued = true;
    triggered = true;
}

// Both callers test `rescued` first and MoveToTrain sets it, so a fighter enters the
// `RescuedPeople` list once by this route. The first-level path does not come through here and
// sets `peoplesaved` instead.
void FighterPalController::JoinTrain() {
    MoveToTrain();
    MainManager* main = MainManager::Existing();
    if (Orbek::Strondel::InGameManager* igm = main ? main->IGM.Get() : nullptr)
        igm->RescuedPeople.emplace_back(&gameObject());
}

void FighterPalController::StopWalking() {
    const platform::Handle<FighterPalController> self(this);
    if (platform::NavMeshAgent* agent = nvma.Get()) agent->SetEnabled(false);
    if (!self) return;
    // The colliders go off with the agent, so that further wagon contacts do not seat the fighter
    // again.
    for (platform::Collider* collider : gameObject().GetComponents<platform::Collider>()) collider->SetEnabled(false);
}

void FighterPalController::Seat() {
    const platform::Handle<FighterPalController> self(this);
    const platform::Transform* train = trainpos.Get();
    // The wagon controller is looked up on the object that `trainpos` belongs to; without one no
    // seat is assigned, but the sitting animation still plays.
    WagonController* wagon = train ? train->gameObject().GetComponent<WagonController>() : nullptr;
    if (wagon) wagon->SetPosition(gameObject());
    if (!self) return;
    if (platform::Animator* a = anim.Get()) a->SetTrigger("Sit");
}

void FighterPalController::OnTriggerEnter(platform::Collider& other) {
    const platform::Handle<FighterPalController> self(this);
    const bool player = other.CompareTag("Player");
    if (player && !rescued && !triggered) {
        const platform::Prefs* prefs = platform::Prefs::Current();
        // A missing "LEVEL_" key marks the first level; without a preference store the level
        // counts as the first too.
        const bool firstLevel = !prefs || !prefs->HasKey("LEVEL_");
        RescueEffects(other.gameObject());
        if (!self) return;
        if (firstLevel) {
            StopWalking();
            if (!self) return;
            // The colliders are already off during this wait, so the callback and not a "Wagon"
            // contact does the seating.
            platform::Tweens::DelayedCall(*this, kFirstLevelSeatDelay, [self] {
                FighterPalController* fighter = self.Get();
                if (!fighter) return;
                fighter->Seat();
                if (!self) return;
                EventRunner::WagonCam();
                MainManager* main = MainManager::Existing();
                if (Orbek::Strondel::InGameManager* igm = main ? main->IGM.Get() : nullptr) igm->peoplesaved = true;
            });
            return;
        }
        JoinTrain();
        if (!self) return;
        if (platform::Animator* a = anim.Get()) {
            a->SetTrigger("Run");
            const platform::NavMeshAgent* agent = nvma.Get();
            const glm::vec3 velocity = agent ? agent->desiredVelocity() : glm::vec3(0.0f);
            // Animation speed is half the desired speed along the facing direction: 4 units per
            // second straight ahead gives 2, a purely sideways velocity gives 0, and so does a
            // missing agent.
            a->SetFloat("multi", glm::dot(velocity, transform().forward()) * 0.5f);
        }
        return;
    }
    if (other.CompareTag("WagonCheck") && !rescued) {
        JoinTrain();
        return;
    }
    // `rescued` is not tested here, since a fighter that walked to the train already has it set.
    if (other.CompareTag("Wagon")) {
        StopWalking();
        if (!self) return;
        Seat();
    }
}

STRONDEL_REGISTER(FighterPalController, "FighterPalController", platform::TypeKind::Component)
    .Field("bodymat", &FighterPalController::bodymat)
    .Field("trainpos", &FighterPalController::trainpos)
    .Field("ChangeFx", &FighterPalController::ChangeFx)
    .Field("anim", &FighterPalController::anim)
    .Field("Typing", &FighterPalController::Typing)
    .Method("MoveToTrain", &FighterPalController::MoveToTrain);
