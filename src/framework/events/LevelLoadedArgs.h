/*
 * Event record that hands level counts and level-loading settings to listeners.
 */
#pragma once

#include <cstdint>

#include "framework/events/EventArgs.h"

namespace Orbek::Managers::Events {

class LevelLoadedArgs : public EventArgs {
public:
    // All five values are required. The two counts are neighbours of one type and so are the three
    // flags, so swapping two of them still compiles; check the order at the call.
    LevelLoadedArgs(std::int32_t tutorialLevelCount_, std::int32_t totalLevelCount_, bool shuffle_, bool sceneMode_,
                    bool useManagerSceneLightSettings_)
        : tutorialLevelCount(tutorialLevelCount_),
          totalLevelCount(totalLevelCount_),
          shuffle(shuffle_),
          sceneMode(sceneMode_),
          useManagerSceneLightSettings(useManagerSceneLightSettings_) {}

    std::int32_t tutorialLevelCount;
    std::int32_t totalLevelCount;
    bool shuffle;
    // True: levels are scenes; false: levels are templates.
    bool sceneMode;
    bool useManagerSceneLightSettings;
};

}  // namespace Orbek::Managers::Events
