#include "levelflow/PauseController.h"

#include "framework/boot/MainManager.h"
#include "platform/loop/Time.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/InGameManager.h"

namespace {

// Between levels there is no in-game manager; the time scale is set all the same.
void SetPaused(bool paused) {
    Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    if (Orbek::Strondel::InGameManager* igm = main ? main->IGM.Get() : nullptr) igm->Paused = paused;
    platform::Time::SetTimeScale(paused ? 0.0f : 1.0f);
}

}  // namespace

void PauseController::Pause() { SetPaused(true); }

void PauseController::OnPlay() { SetPaused(false); }

STRONDEL_REGISTER(PauseController, "PauseController", platform::TypeKind::Component)
    .Method("Pause", &PauseController::Pause)
    .Method("OnPlay", &PauseController::OnPlay);
