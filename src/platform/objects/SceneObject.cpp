#include "platform/objects/SceneObject.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/loop/Engine.h"
#include "platform/objects/internal/ScratchIds.h"
#include "platform/scenes/Scene.h"

namespace platform {

SceneObject& SceneObject::Create(std::string name, Scene* scene) {
    Engine& engine = Engine::Require();
    if (!scene) scene = &engine.scenes().EnsureActiveScene();
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name), scene));
    SceneObject& ref = *object;
    scene->roots_.push_back(std::move(object));
    ref.activeInHierarchy_ = true;
    return ref;
}

SceneObject::SceneObject(std::string name, Scene* scene) : Object(std::move(name)), scene_(scene) {
    auto transform = std::unique_ptr<Transform>(new Transform());
    transform->owner_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Components first (their destructors may still look at the object), then the children.
    while (components_.size() > 1) components_.pop_back();
    children_.clear();
    components_.clear();
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    if (auto* behaviour = ref.AsBehaviour()) {
        if (Engine* engine = Engine::Current()) engine->OnBehaviourAttached(*behaviour);
    }
    return ref;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (Engine* engine = Engine::Current()) {
        engine->OnActivationChanged(*this);
    } else {
        ScratchIds changed;
        RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true, *changed);
    }
}

void SceneObject::RefreshActiveInHierarchy(bool parentActive, std::vector<ObjectId>& changed) {
    const bool now = parentActive && activeSelf_ && !destroying_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    changed.push_back(Id());
    for (auto& child : children_) child->RefreshActiveInHierarchy(now, changed);
}

std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
    auto take = [this](std::vector<std::unique_ptr<SceneObject>>& list) -> std::unique_ptr<SceneObject> {
        auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
        if (it == list.end()) return nullptr;
        std::unique_ptr<SceneObject> owned = std::move(*it);
        list.erase(it);
        return owned;
    };
    std::unique_ptr<SceneObject> owned;
    if (parent_) {
        owned = take(parent_->children_);
    } else if (scene_) {
        owned = take(scene_->roots_);
    }
    parent_ = nullptr;
    return owned;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

void SceneObject::SetParentInternal(SceneObject* newParent) {
    if (newParent == parent_) return;
    for (SceneObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("Cannot parent " + ToString() + " under its own descendant");
            return;
        }
    }
    Scene* targetScene = newParent ? newParent->scene_ : scene_;
    std::unique_ptr<SceneObject> owned = DetachFromOwner();
    if (!owned) return;
    if (newParent) {
        newParent->children_.push_back(std::move(owned));
        parent_ = newParent;
    } else {
        targetScene->roots_.push_back(std::move(owned));
    }
    if (targetScene != scene_) SetSceneRecursive(targetScene);
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr;
    if ((parentActive && activeSelf_ && !destroying_) != activeInHierarchy_) {
        if (Engine* engine = Engine::Current()) engine->OnActivationChanged(*this);
    }
    // Parent-change notifications go to this object's behaviours and its children's.
    ScratchIds behaviours;
    ForEachInHierarchy([&behaviours](SceneObject& o) {
        for (const auto& c : o.components_) {
            if (c->AsBehaviour()) behaviours->push_back(c->Id());
        }
    });
    for (ObjectId id : *behaviours) {
        if (auto* b = static_cast<Behaviour*>(ObjectRegistry::Resolve(id))) {
            Engine::Contain(b, "OnParentChanged", [b] { b->OnParentChanged(); });
        }
    }
}

}  // namespace platform
