#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loop/AsyncOperation.h"
#include "platform/objects/SceneObject.h"
#include "platform/scenes/Scene.h"

namespace platform {

class Engine;
class ObjectTree;

// Additive keeps the loaded scenes; Single replaces them all.
enum class LoadSceneMode { Single, Additive };

// The loaded scenes, the active scene, and the lookups that span every loaded scene. A scene that
// is being unloaded leaves every query at once.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // An empty, loaded scene (the first one created becomes the active scene).
    Scene& CreateScene(std::string_view path);
    // Destroys every object of the scene and forgets it, inside the call. A root whose destruction
    // is already under way further up the stack (an OnDestroy that unloads its own scene) is left
    // to that destruction, which completes after the scene is gone.
    void UnloadSceneImmediate(Scene& scene);
    void UnloadAll();

    Scene* activeScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    // Loaded scenes only, in load order.
    int sceneCount() const;
    Scene* GetSceneAt(int index) const;
    Scene* GetSceneByName(std::string_view name) const;
    Scene* GetSceneByPath(std::string_view path) const;
    const std::vector<std::unique_ptr<Scene>>& allScenes() const { return scenes_; }

    // Pre-order walk over every object of every loaded scene.
    void ForEachObject(const std::function<void(SceneObject&)>& visit, bool includeInactive) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        for (const auto& scene : scenes_) {
            if (!scene->isLoaded()) continue;
            for (const auto& root : scene->roots()) {
                found = FindIn<T>(*root, includeInactive);
                if (found) return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& scene : scenes_) {
            if (!scene->isLoaded()) continue;
            for (const auto& root : scene->roots()) CollectIn<T>(*root, includeInactive, out);
        }
        return out;
    }
    SceneObject* FindWithTag(std::string_view tag) const;  // active objects only
    std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag) const;
    SceneObject* Find(std::string_view name) const;  // active objects only

    // Hook for the loader: advances asynchronous scene operations, once per frame.
    void SetProgressHook(std::function<void()> hook) { progressHook_ = std::move(hook); }
    void Progress();

    Scene& EnsureActiveScene();

    // Asynchronous scene operations, by scene name ("Level01") or path ("scenes/Level01") from
    // the current content. Each completes on a later frame, in the order started. A load creates
    // and enables its objects and runs OnStart on every one of them before it reports done. An
    // unload hides the scene from every query at once and destroys it on a later frame. Unknown
    // or unloaded scenes log an error and give null (a routine waiting for null goes on at once).
    // A load whose build fails logs the error, leaves no scene and no object behind, and reports
    // done with failed() set.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view nameOrPath,
                                                   LoadSceneMode mode = LoadSceneMode::Additive);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view nameOrPath);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);
    // Destroys the loaded scene of that name (or path) inside the call; false when there is none.
    bool UnloadSceneImmediate(std::string_view nameOrPath);
    // Moves a root object (with its children) into another loaded scene.
    bool MoveGameObjectToScene(SceneObject& object, Scene& scene);
    bool MoveGameObjectToScene(SceneObject& object, std::string_view sceneNameOrPath);
    std::size_t pendingOperationCount() const { return pending_.size(); }
    // Scene loads completed since the engine started.
    std::size_t completedLoadCount() const { return completedLoads_; }

    // A scene that takes part in no query and no lookup (content checks build into it).
    Scene& CreateHiddenScene(std::string_view path);

private:
    // Visits the loaded scenes' objects in pre-order until `visit` answers true; true if it did.
    template <class Visit>
    bool WalkObjects(bool includeInactive, Visit&& visit) const;

    struct PendingOperation {
        bool load = true;
        std::string path;
        const ObjectTree* tree = nullptr;
        LoadSceneMode mode = LoadSceneMode::Additive;
        int sceneHandle = 0;
        std::shared_ptr<AsyncOperation> operation;
    };
    void RunOperation(const PendingOperation& op);
    Scene* FindLoaded(std::string_view nameOrPath) const;
    Scene* FindByHandle(int handle) const;
    void Forget(Scene& scene);
    // An object whose destruction is under way further up the stack is freed by that destruction
    // alone: when its scene or an ancestor goes first, it waits here, in no scene, until then.
    void AdoptOrphan(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> TakeOrphan(SceneObject& object);

    friend class Engine;
    friend class SceneObject;
    template <class T>
    static T* FindIn(SceneObject& object, bool includeInactive) {
        if (!includeInactive && !object.activeInHierarchy()) return nullptr;
        if (object.IsBeingDestroyed()) return nullptr;
        for (const auto& c : object.components()) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                if (!c->IsBeingDestroyed()) return t;
            }
        }
        for (const auto& child : object.children()) {
            if (T* t = FindIn<T>(*child, includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    static void CollectIn(SceneObject& object, bool includeInactive, std::vector<T*>& out) {
        if (!includeInactive && !object.activeInHierarchy()) return;
        if (object.IsBeingDestroyed()) return;
        for (const auto& c : object.components()) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                if (!c->IsBeingDestroyed()) out.push_back(t);
            }
        }
        for (const auto& child : object.children()) CollectIn<T>(*child, includeInactive, out);
    }

    Engine& engine_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    std::function<void()> progressHook_;
    std::deque<PendingOperation> pending_;
    std::size_t completedLoads_ = 0;
    std::vector<std::unique_ptr<SceneObject>> orphans_;
};

}  // namespace platform
