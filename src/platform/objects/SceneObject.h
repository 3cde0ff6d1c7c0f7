#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Object.h"
#include "platform/objects/Transform.h"

namespace platform {

class Scene;

// A named object in a scene: tag, layer, active flag, a transform, children and components.
// Scenes own their root objects, objects own their children and components.
class SceneObject final : public Object {
public:
    // Creates an active object at the root of `scene` (the active scene when null).
    static SceneObject& Create(std::string name = "New Object", Scene* scene = nullptr);
    ~SceneObject() override;

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer & 31; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs the enabled or disabled callbacks of every behaviour that changes state, inside the call.
    void SetActive(bool active);

    // Null while the object waits for a destruction that its scene's unload could not finish.
    Scene* scene() const { return scene_; }
    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    // In a tree whose destruction is under way: out of every query and inactive in the hierarchy.
    bool IsBeingDestroyed() const { return destroying_; }

    // Attaches a new T. Returns a handle, not a reference: when the object is active, the new
    // component's OnAwake and OnEnable run inside this call and may destroy it or its object, and
    // then the handle reads as none.
    template <class T, class... Args>
    Handle<T> AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        if constexpr (std::is_base_of_v<Behaviour, T>) component->SetFrameCallbacks(Behaviour::FrameCallbacksOf<T>());
        Handle<T> handle(*component);
        Attach(std::move(component));
        return handle;
    }
    // Attaches a component built elsewhere (the content loader builds them by type name); the
    // handle reads as none when its callbacks destroyed it, as above.
    Handle<Component> AddComponent(std::unique_ptr<Component> component) {
        Handle<Component> handle(*component);
        Attach(std::move(component));
        return handle;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Moves on whenever a component is attached or removed, so a list kept of them (the physics
    // world's message receivers) can tell it is stale. The values come from one counter for every
    // object: a list gathered when the counter stood at v is current while the counter still
    // stands there, or while its object's version is at most v.
    std::uint64_t componentsVersion() const { return componentsVersion_; }
    static std::uint64_t LastComponentsVersion();

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Depth-first, this object first. Inactive children are skipped unless asked for; this
    // object itself is always searched.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (!includeInactive && !child->activeSelf_) continue;
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (const auto& child : children_) {
            if (!includeInactive && !child->activeSelf_) continue;
            child->GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // Pre-order walk of this object and all its descendants.
    template <class F>
    void ForEachInHierarchy(F&& visit) {
        visit(*this);
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInHierarchy(visit);
    }

private:
    friend class Transform;
    friend class Engine;
    friend class Scene;
    friend class SceneManager;

    // A destruction's steps, on the object it was asked for (see Engine::DestroyImmediate).
    enum class DestroyPhase : unsigned char { None, Disabling, Destroying };

    SceneObject(std::string name, Scene* scene);
    void Attach(std::unique_ptr<Component> component);
    // Re-parenting in two halves: the move itself, which runs no callback (false when refused),
    // and then the activation and parent-changed callbacks, after which `this` may be gone.
    bool MoveUnder(SceneObject* newParent);
    void RunMoveCallbacks();
    void RefreshActiveInHierarchy(bool parentActive, std::vector<ObjectId>& changed);
    // Sets the scene and the dying flag of this subtree from its new place.
    void RefreshPlace(Scene* scene, bool parentDying);
    // Its own destruction, or an ancestor's past the disabled callbacks, is under way further up
    // the stack: that destruction completes it.
    bool IsDestructionUnderWay() const;
    bool IsSealedForDestruction() const;
    std::unique_ptr<SceneObject> DetachFromOwner();
    void ComponentsChanged();

    Transform* transform_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    DestroyPhase destroyPhase_ = DestroyPhase::None;
    // Destroyed components of this object whose memory the engine still keeps (see Engine.h).
    std::uint32_t holds_ = 0;
    std::uint64_t componentsVersion_ = 0;
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

}  // namespace platform
