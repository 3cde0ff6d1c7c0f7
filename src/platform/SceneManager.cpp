/*
 * Owns the scenes in load order, tracks the active one and answers lookups across them. Unloading
 * marks a scene, destroys its roots, drops it from the list and then chooses another active scene
 * if needed. The tag and name searches share ForEachObject, which leaves out inactive objects for
 * them.
 */
#include "platform/SceneManager.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {
namespace {

// "levels/Forest" gives "Forest"; a path without a slash is used whole.
std::string NameOfPath(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() = default;

Scene& SceneManager::CreateScene(std::string_view path) {
    auto scene = std::make_unique<Scene>(NameOfPath(path), std::string(path));
    scene->loaded_ = true;
    Scene& ref = *scene;
    scenes_.push_back(std::move(scene));
    if (!active_) active_ = &ref;
    return ref;
}

Scene& SceneManager::EnsureActiveScene() {
    if (active_ && active_->isLoaded()) return *active_;
    for (const auto& scene : scenes_) {
        if (scene->isLoaded()) {
            active_ = scene.get();
            return *active_;
        }
    }
    // CreateScene only fills an empty active slot, so the slot is cleared first to make the new
    // scene active.
    active_ = nullptr;
    return CreateScene("Untitled");
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded()) return false;
    active_ = scene;
    return true;
}

int SceneManager::sceneCount() const {
    return static_cast<int>(
        std::count_if(scenes_.begin(), scenes_.end(), [](const auto& s) { return s->isLoaded(); }));
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0) return nullptr;
    for (const auto& scene : scenes_) {
        if (!scene->isLoaded()) continue;
        // The index counts loaded scenes only: if the first scene is unloading, index 0 gives the
        // second.
        if (index-- == 0) return scene.get();
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& scene : scenes_) {
        if (scene->isLoaded() && scene->name() == name) return scene.get();
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByPath(std::string_view path) const {
    for (const auto& scene : scenes_) {
        if (scene->isLoaded() && scene->path() == path) return scene.get();
    }
    return nullptr;
}

void SceneManager::UnloadSceneImmediate(Scene& scene) {
    // Marked before anything is destroyed, so code run by the destruction no longer finds this
    // scene in the lookups.
    scene.unloading_ = true;
    // The list is read anew on each pass because destruction changes it. The loop ends only
    // because DestroyImmediate takes the root out of roots_.
    while (!scene.roots_.empty()) {
        SceneObject& root = *scene.roots_.back();
        if (root.IsBeingDestroyed()) {
            scene.roots_.pop_back();  // its destruction is already under way higher up the stack
            continue;
        }
        engine_.DestroyImmediate(root);
    }
    // Searched after the destruction, since an iterator taken earlier would not survive a change
    // to scenes_.
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&scene](const auto& s) { return s.get() == &scene; });
    if (active_ == &scene) active_ = nullptr;
    // Erasing frees the scene, so the caller's reference is dead from here on.
    if (it != scenes_.end()) scenes_.erase(it);
    if (!active_) {
        for (const auto& s : scenes_) {
            if (s->isLoaded()) {
                active_ = s.get();
                break;
            }
        }
    }
}

void SceneManager::UnloadAll() {
    while (!scenes_.empty()) UnloadSceneImmediate(*scenes_.back());
}

void SceneManager::ForEachObject(const std::function<void(SceneObject&)>& visit, bool includeInactive) const {
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        if (o.IsBeingDestroyed()) return;
        if (!includeInactive && !o.activeInHierarchy()) return;
        visit(o);
        // Indexing keeps the walk valid when visit adds children, which are then visited too. The
        // scene loop below uses iterators, so visit must not create or unload scenes.
        for (std::size_t i = 0; i < o.children().size(); ++i) walk(*o.children()[i]);
    };
    for (const auto& scene : scenes_) {
        if (!scene->isLoaded()) continue;
        for (std::size_t i = 0; i < scene->roots().size(); ++i) walk(*scene->roots()[i]);
    }
}

SceneObject* SceneManager::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    ForEachObject(
        [&](SceneObject& o) {
            // The walk cannot stop early, so the first match is kept while the rest is still
            // visited.
            if (!found && o.CompareTag(tag)) found = &o;
        },
        false);
    return found;
}

std::vector<SceneObject*> SceneManager::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    ForEachObject(
        [&](SceneObject& o) {
            if (o.CompareTag(tag)) out.push_back(&o);
        },
        false);
    return out;
}

SceneObject* SceneManager::Find(std::string_view name) const {
    SceneObject* found = nullptr;
    ForEachObject(
        [&](SceneObject& o) {
            if (!found && o.GetName() == name) found = &o;
        },
        false);
    return found;
}

void SceneManager::Progress() {
    if (progressHook_) progressHook_();
}

}  // namespace platform
