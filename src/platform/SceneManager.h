#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace platform {

class Engine;

// The loaded scenes, the active scene, and the lookups that span every loaded scene. A scene that
// is being unloaded leaves every query at once.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // An empty, loaded scene (the first one created becomes the active scene).
    Scene& CreateScene(std::string_view path);
    // Destroys every object of the scene and forgets it, inside the call.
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

private:
    friend class Engine;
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
};

}  // namespace platform
