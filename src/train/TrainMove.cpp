/*
 * Moves the train each frame and carries its position through the Save and Load events it
 * registers for on start. The trigger callbacks only flip canmove, which the next update reads.
 * Saving asks SnapshotGate first and stamps last; loading checks the stored position, then places
 * the train, then the player, then starts the cameras. The train stays put when the store is
 * missing or the snapshot is refused.
 */
#include "train/TrainMove.h"

#include <cmath>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/Listener.h"
#include "platform/base/Log.h"
#include "platform/loop/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/store/Prefs.h"
#include "play/InGameManager.h"
#include "train/SnapshotGate.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::Listener;

void TrainMove::OnStart() {
    if (auto* bus = MainManager::ExistingBus()) {
        bus->Register(EventTypes::TurretModeActivated, Listener::Of<&TrainMove::TurretOn>(this), true);
        bus->Register(EventTypes::Save, Listener::Of<&TrainMove::SavePos>(this), true);
        bus->Register(EventTypes::Load, Listener::Of<&TrainMove::LoadPos>(this), true);
        bus->Register(EventTypes::TurretModeDeactivated, Listener::Of<&TrainMove::TurretOff>(this), true);
    }
}

void TrainMove::OnUpdate() {
    // Scaled by the frame time, so the pace does not depend on the frame rate: speed 3 over a 0.02
    // s frame moves it 0.06 units.
    if (canmove) transform().Translate(glm::vec3(0.0f, -speed * platform::Time::DeltaTime(), 0.0f));
}

void TrainMove::OnTriggerEnter(platform::Collider& other) {
    if (other.CompareTag("Craft")) canmove = false;
}

void TrainMove::OnTriggerExit(platform::Collider& other) {
    if (other.CompareTag("Craft")) canmove = true;
}

void TrainMove::TurretOn(EventArgs*) { playerin = true; }
void TrainMove::TurretOff(EventArgs*) { playerin = false; }

void TrainMove::SavePos(EventArgs*) {
    platform::Prefs* prefs = platform::Prefs::Current();
    if (!prefs || !SnapshotGate::MayWrite(*this)) return;
    const glm::vec3 p = transform().position();
    prefs->SetFloat("TrainPosX", p.x);
    prefs->SetFloat("TrainPosY", p.y);
    prefs->SetFloat("TrainPosZ", p.z);
    SnapshotGate::Stamp();
}

void TrainMove::LoadPos(EventArgs*) {
    const platform::Prefs* prefs = platform::Prefs::Current();
    // Admit comes last because it can delete these keys; the values are read only once it has
    // agreed.
    if (!prefs || !prefs->HasKey("TrainPosX") || !SnapshotGate::Admit(*this)) return;
    const glm::vec3 p(prefs->GetFloat("TrainPosX"), prefs->GetFloat("TrainPosY"), prefs->GetFloat("TrainPosZ"));
    // All three axes are checked before anything moves, each against the limit on its own: 100000
    // is accepted, 100001 is not. NaN needs the finite test, as it would slip through the
    // comparison.
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(p[i]) || std::abs(p[i]) > kStoredPositionLimit) {
            platform::Log::Warning(
                "TrainMove: the stored train position is not a place on the track; the train "
                "stays where the level put it");
            return;
        }
    }
    transform().SetPosition(p);
    // Placing the player may run other code, so this handle tells afterwards whether the train
    // still exists.
    const platform::Handle<TrainMove> self(this);
    if (platform::SceneObject* player = Player.Get()) {
        platform::NavMeshAgent* agent = player->GetComponent<platform::NavMeshAgent>();
        if (agent) agent->SetEnabled(false);
        // Read after the train has moved, so a Dumppos attached to the train gives the restored
        // place.
        if (const platform::Transform* dump = Dumppos.Get()) player->transform().SetPosition(dump->position());
        if (agent = player->GetComponent<platform::NavMeshAgent>(); agent) agent->SetEnabled(true);
    }
    if (!self) return;
    MainManager* main = MainManager::Existing();
    Orbek::Strondel::InGameManager* igm = main ? main->IGM.Get() : nullptr;
    if (VcamController* cameras = igm ? igm->vCamController.Get() : nullptr) cameras->DirectStart();
}

STRONDEL_REGISTER(TrainMove, "TrainMove", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("speed", &TrainMove::speed)
    .Field("canmove", &TrainMove::canmove)
    .Field("Dumppos", &TrainMove::Dumppos)
    .Field("Player", &TrainMove::Player);
