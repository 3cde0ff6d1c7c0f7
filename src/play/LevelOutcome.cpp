#include "play/LevelOutcome.h"

#include "framework/boot/MainManager.h"
#include "platform/objects/Component.h"
#include "platform/objects/SceneObject.h"
#include "platform/scenes/Scene.h"
#include "play/GameParameters.h"
#include "play/InGameManager.h"

namespace {

constexpr int kNoScene = -1;
int settledScene = kNoScene;

int SceneOf(const platform::Component& c) {
    const platform::Scene* scene = c.gameObject().scene();
    return scene ? scene->handle() : kNoScene;
}

}  // namespace

bool LevelOutcome::Claim(const platform::Component& raiser) {
    if (Known(raiser)) return false;
    Record(raiser);
    return true;
}

void LevelOutcome::Record(const platform::Component& witness) { settledScene = SceneOf(witness); }

bool LevelOutcome::Known(const platform::Component& asker) {
    if (SceneOf(asker) == settledScene) return true;
    // A loss sets the state at once; it also closes the level for a late win. The state is this
    // level's once its in-game manager has taken over (it resets the state then).
    const GameParameters* parameters = GameParameters::TryInstance();
    if (!parameters || (parameters->State != GameState::Fail && parameters->State != GameState::Win)) return false;
    const Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    const Orbek::Strondel::InGameManager* igm = main ? main->IGM.Get() : nullptr;
    return igm && igm->gameObject().scene() == asker.gameObject().scene();
}

void LevelOutcome::Reset() { settledScene = kNoScene; }
