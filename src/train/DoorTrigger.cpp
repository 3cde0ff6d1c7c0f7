/*
 * Plays the door animation when a "Train" collider enters and, on a door marked `fin`, asks the
 * wave executor for its manual spawn.
 */
#include "train/DoorTrigger.h"

#include "framework/boot/MainManager.h"
#include "platform/objects/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/presentation/Animator.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/InGameManager.h"
#include "play/WaveExecutor.h"

void DoorTrigger::OnTriggerEnter(platform::Collider& other) {
    if (!other.CompareTag("Train")) return;
    const platform::Handle<DoorTrigger> self(this);
    if (platform::Animator* animator = _animator.Get()) animator->SetTrigger("Door");
    // The animator call may run code that destroys this door, so the handle is tested before `fin`
    // is read.
    if (!self || !fin) return;
    Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    Orbek::Strondel::InGameManager* igm = main ? main->IGM.Get() : nullptr;
    // If a manager or the executor is absent, the door just opens.
    if (WaveExecutor* waves = igm ? igm->waveExecutor.Get() : nullptr) waves->SpawnManual();
}

STRONDEL_REGISTER(DoorTrigger, "DoorTrigger", platform::TypeKind::Component)
    .Field("_animator", &DoorTrigger::_animator)
    .Field("fin", &DoorTrigger::fin);
