#pragma once

#include <cstdint>

#include "levelflow/LevelList.h"
#include "platform/objects/Behaviour.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

namespace Orbek::Managers {

// Reacts to the level events. A loaded level has its level objects started (and is started
// itself when no start button is used); a won level advances the stored "Level" and, at the end
// of each pass, rebuilds the stored order without the tutorial levels, shuffled when authored; a
// finished or restarted level has the level loader loaded again, which loads the level of the
// (possibly advanced) index.
class GameManager : public platform::Behaviour {
public:
    // Copied from the last LevelLoadedArgs.
    std::int32_t tutorialLevelCount = 0;
    std::int32_t totalLevelCount = 0;
    bool shuffle = false;

    // Registers the listeners, once, without the auto-unregister mark: LoadLevel for
    // LevelRestart and LevelFinish, LevelSuccess, LevelLoaded, LevelStarted for LevelStart.
    void Initialize();
    bool IsInitialized() const { return initialized_; }

    void LevelLoaded(Events::EventArgs* args);
    void LoadLevel(Events::EventArgs* args);
    void LevelStarted(Events::EventArgs* args);
    void LevelSuccess(Events::EventArgs* args);

    // 0, 1, ..., totalLevelCount - 1.
    Scene::LevelList CreateLevelList() const;

private:
    bool initialized_ = false;
};

}  // namespace Orbek::Managers
