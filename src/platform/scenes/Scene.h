#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class SceneObject;

// A set of root objects that is loaded and unloaded together. Identified by its path
// ("scenes/LevelLoaderScene") and its name (the last path segment).
class Scene {
public:
    Scene(std::string name, std::string path);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    int handle() const { return handle_; }
    // Loaded and not being unloaded: the scene takes part in queries.
    bool isLoaded() const { return loaded_ && !unloading_; }
    bool isUnloading() const { return unloading_; }

    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    std::size_t rootCount() const { return roots_.size(); }

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class Engine;

    std::string name_;
    std::string path_;
    int handle_ = 0;
    bool loaded_ = false;
    bool unloading_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace platform
