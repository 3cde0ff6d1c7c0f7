#pragma once

#include <string>
#include <utility>

namespace Orbek::Utility {

// A scene named by its content path ("scenes/Level01"), as authored in a field.
class SceneReference {
public:
    std::string scenePath;

    const std::string& ScenePath() const { return scenePath; }
    void SetScenePath(std::string path) { scenePath = std::move(path); }
    operator const std::string&() const { return scenePath; }
};

}  // namespace Orbek::Utility
