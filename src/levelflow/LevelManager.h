#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "levelflow/LevelList.h"
#include "levelflow/LevelTypes.h"
#include "levelflow/SceneReference.h"
#include "platform/content/DataAsset.h"
#include "platform/objects/Handle.h"
#include "platform/scenes/Template.h"

namespace Orbek::Managers::Scene {
class LevelLoader;
}

namespace Orbek::Managers {

// Knows the authored levels (scenes, or templates placed into one scene), keeps the stored level
// index ("Level") and level order ("LevelList"), picks the level to play and has it loaded;
// LevelLoaded is raised when it is in place.
//
// The level played at index L is entry (entry L mod m of the order) mod n of the authored levels,
// both remainders taken non-negative, so every stored index and every stored number lead to a
// level as long as there is one. A stored order that cannot be read, or an empty one, is rebuilt
// with a warning: as the authored order during the first pass, as the loop order after it.
class LevelManager : public platform::DataAsset {
public:
    LevelTypes levelType = LevelTypes::None;
    std::vector<platform::Handle<platform::Template>> levelPrefabs;
    Orbek::Utility::SceneReference prefabLevelScene;
    std::vector<Orbek::Utility::SceneReference> scenes;
    // True: the manager scene stays active (its lighting is used); false: the level's scene does.
    bool useManagerSceneLightingSettings = false;
    // Shuffle the order after the first pass.
    bool isRandomAfterFinish = false;
    // The leading (tutorial) levels left out of the order after the first pass.
    std::int32_t loopStartIndex = 0;
    std::int32_t levelId = 0;
    Scene::LevelList levelList;
    platform::Handle<Scene::LevelLoader> levelLoader;

    LevelTypes LevelType() const { return levelType; }
    std::int32_t LevelId() const { return levelId; }

    // Reads the stored state, then loads the level (the level loader calls it when it is created).
    void Initialize();
    // Steps 1 to 3 of Initialize: "Level" and "LevelList" from the store, the order rebuilt when
    // it is missing, unreadable, empty, or of another length while the first pass is not over.
    void ReadStoredState();
    // Loads the level of the current levelId through the first LevelLoader of the loaded scenes.
    void LoadLevel();
    // The order reset to every authored level in authored order, and stored.
    void CreateLevelList();
    // The order played after the first pass (the authored order without the first loopStartIndex
    // levels, shuffled when isRandomAfterFinish), and stored.
    void CreateLoopLevelList();

    // The number of authored levels of the current type (0 for None).
    int LevelCount() const;
    // The authored level played at `index` with the current order; -1 when there is none.
    int LevelNumberAt(std::int64_t index) const;

    // The scene name in a build path: after the last "/", up to the last "." after it
    // ("Assets/Scenes/Level3.unity" gives "Level3"; "scenes/Level3" gives "Level3").
    static std::string NameFromPath(std::string_view buildPath);

private:
    void SceneLoaded();
    void TemplatePlaced(std::int32_t levelNumber);
    void RaiseLevelLoaded(bool sceneMode) const;
};

}  // namespace Orbek::Managers
