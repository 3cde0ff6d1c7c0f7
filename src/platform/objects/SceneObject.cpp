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
    // Routines before any component: a routine's frame may hold locals that still refer to its
    // behaviour's members, which the behaviour's own destructor would destroy first.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (Behaviour* behaviour = components_[i]->AsBehaviour()) behaviour->StopAllRoutines();
    }
    // Components next (their destructors may still look at the object), then the children.
    while (components_.size() > 1) components_.pop_back();
    children_.clear();
    components_.clear();
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Behaviour* behaviour = component->AsBehaviour();
    components_.push_back(std::move(component));
    ComponentsChanged();
    // Last: its callbacks may destroy it, or this object.
    if (behaviour) {
        if (Engine* engine = Engine::Current()) engine->OnBehaviourAttached(*behaviour);
    }
}

namespace {
std::uint64_t g_lastComponentsVersion = 0;
}  // namespace

std::uint64_t SceneObject::LastComponentsVersion() { return g_lastComponentsVersion; }

void SceneObject::ComponentsChanged() { componentsVersion_ = ++g_lastComponentsVersion; }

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

void SceneObject::RefreshPlace(Scene* scene, bool parentDying) {
    const bool dying = parentDying || destroyPhase_ != DestroyPhase::None;
    // Below an object whose place did not change nothing did either.
    if (scene == scene_ && dying == destroying_) return;
    scene_ = scene;
    destroying_ = dying;
    for (auto& child : children_) child->RefreshPlace(scene, dying);
}

bool SceneObject::IsSealedForDestruction() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (o->destroyPhase_ == DestroyPhase::Destroying) return true;
    }
    return false;
}

bool SceneObject::IsDestructionUnderWay() const {
    return destroyPhase_ != DestroyPhase::None || (destroying_ && IsSealedForDestruction());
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
    } else if (Engine* engine = Engine::Current()) {
        owned = engine->scenes().TakeOrphan(*this);
    }
    if (parent_) transform_->ParentChanged(nullptr);
    parent_ = nullptr;
    return owned;
}

bool SceneObject::MoveUnder(SceneObject* newParent) {
    for (SceneObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("Cannot parent " + ToString() + " under its own descendant");
            return false;
        }
    }
    // Its destroyed callbacks have begun: it cannot live on elsewhere, so it stays where it dies.
    if (destroying_ && IsSealedForDestruction()) {
        Log::Error("Cannot move " + ToString() + ": it is being destroyed");
        return false;
    }
    Scene* targetScene = newParent ? newParent->scene_ : scene_;
    if (!newParent && !targetScene) {
        // A child of an object waiting for its destruction outside any scene goes to the active one.
        Engine* engine = Engine::Current();
        if (!engine) return false;
        targetScene = &engine->scenes().EnsureActiveScene();
    }
    std::unique_ptr<SceneObject> owned = DetachFromOwner();
    if (!owned) return false;
    if (newParent) {
        newParent->children_.push_back(std::move(owned));
        parent_ = newParent;
        transform_->ParentChanged(&newParent->transform());
    } else {
        targetScene->roots_.push_back(std::move(owned));
    }
    // Joining a dying tree makes it dying; leaving one (unless its own destruction is under way)
    // brings it back to life where it now is.
    RefreshPlace(targetScene, newParent && newParent->destroying_);
    return true;
}

void SceneObject::RunMoveCallbacks() {
    Engine* engine = Engine::Current();
    if (!engine) {
        ScratchIds changed;
        RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true, *changed);
        return;
    }
    // The behaviours that moved, before any callback can add to the subtree or take from it.
    ScratchIds moved;
    ForEachInHierarchy([&moved](SceneObject& o) {
        for (const auto& c : o.components_) {
            if (c->AsBehaviour()) moved->push_back(c->Id());
        }
    });
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr;
    if ((parentActive && activeSelf_ && !destroying_) != activeInHierarchy_) engine->OnActivationChanged(*this);
    // `this` may be gone from here on.
    for (ObjectId id : *moved) {
        auto* b = ObjectRegistry::ResolveAs<Behaviour>(id);
        if (!b || b->IsBeingDestroyed()) continue;
        Engine::Contain(b, "OnParentChanged", [b] { b->OnParentChanged(); });
    }
}

}  // namespace platform
