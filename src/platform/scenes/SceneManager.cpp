/*
 * Owns the scenes, keeps one of them active, and loads and unloads them through a queue. The async
 * calls only check the request and append an operation; Progress later runs the queued ones in
 * order and settles each result. Unloading destroys root objects one at a time and can run game
 * callbacks, so scenes are found again by handle rather than held by reference across such calls.
 * Queries skip a scene as soon as it is marked unloading, even while its objects still exist.
 */
#include "platform/scenes/SceneManager.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/content/ContentLibrary.h"
#include "platform/loop/Engine.h"
#include "platform/scenes/internal/ObjectTree.h"

namespace platform {
namespace {

// The text after the last slash: "scenes/LevelLoaderScene" gives "LevelLoaderScene". A path
// without a slash is its own name.
std::string NameOfPath(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() = default;

// The scene counts as loaded at once, but becomes active only when no other is. Paths are not
// checked for duplicates; lookups by path or name then return the earliest loaded match. The
// reference stays good as more scenes are added, since each is allocated on its own.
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
    // Cleared first, because CreateScene takes over the active slot only when it is empty.
    active_ = nullptr;
    return CreateScene("Untitled");
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded()) return false;
    active_ = scene;
    return true;
}

int SceneManager::sceneCount() const {
    return static_cast<int>(std::count_if(scenes_.begin(), scenes_.end(), [](const auto& s) { return s->isLoaded(); }));
}

// The index counts loaded scenes only: with A unloading and B and C loaded, index 1 is C. An index
// out of range gives null.
Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0) return nullptr;
    for (const auto& scene : scenes_) {
        if (!scene->isLoaded()) continue;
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

// Destroys the roots from last to first and forgets the scene once none is left. Each round looks
// the scene up again by handle and stops if a callback has already removed it.
void SceneManager::UnloadSceneImmediate(Scene& target) {
    // Callbacks may unload this scene too, or others: hold its handle, not the reference.
    const int handle = target.handle();
    target.unloading_ = true;
    if (active_ == &target) active_ = nullptr;
    for (Scene* scene = &target; scene; scene = FindByHandle(handle)) {
        if (scene->roots_.empty()) {
            Forget(*scene);
            return;
        }
        SceneObject& root = *scene->roots_.back();
        // A root already being destroyed is not destroyed a second time. Moving it to the orphans
        // keeps it alive for the destruction under way and takes it out of the roots, so the loop
        // can finish.
        if (root.destroyPhase_ != SceneObject::DestroyPhase::None) {
            AdoptOrphan(root.DetachFromOwner());
        } else {
            engine_.DestroyImmediate(root);
        }
    }
}

// Erasing frees the scene, so the active pointer is cleared before it and the reference must not
// be used after it. The first scene still loaded then becomes active, if there is one.
void SceneManager::Forget(Scene& scene) {
    if (active_ == &scene) active_ = nullptr;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&scene](const auto& s) { return s.get() == &scene; });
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

Scene* SceneManager::FindByHandle(int handle) const {
    for (const auto& scene : scenes_) {
        if (scene->handle() == handle) return scene.get();
    }
    return nullptr;
}

void SceneManager::AdoptOrphan(std::unique_ptr<SceneObject> object) {
    if (!object) return;
    object->RefreshPlace(nullptr, false);
    orphans_.push_back(std::move(object));
}

// Hands ownership back to the caller, or returns null when the object is not an orphan.
std::unique_ptr<SceneObject> SceneManager::TakeOrphan(SceneObject& object) {
    auto it = std::find_if(orphans_.begin(), orphans_.end(), [&object](const auto& o) { return o.get() == &object; });
    if (it == orphans_.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    orphans_.erase(it);
    return owned;
}

void SceneManager::UnloadAll() {
    while (!scenes_.empty()) UnloadSceneImmediate(*scenes_.back());
}

namespace {

// Pre-order over a subtree, skipping what is being destroyed (and, unless asked, what is
// inactive); true as soon as `visit` answers true. A template, not a std::function: a walk costs
// no allocation.
template <class Visit>
bool WalkTree(SceneObject& o, bool includeInactive, Visit& visit) {
    if (o.IsBeingDestroyed()) return false;
    if (!includeInactive && !o.activeInHierarchy()) return false;
    if (visit(o)) return true;
    // The size is read again on each step, so children added by a visit are walked too.
    for (std::size_t i = 0; i < o.children().size(); ++i) {
        if (WalkTree(*o.children()[i], includeInactive, visit)) return true;
    }
    return false;
}

}  // namespace

// Visits loaded scenes in creation order and stops at the first true answer. Roots are read by
// index, so a visit may append one, but it must not create or forget scenes while the walk goes
// on.
template <class Visit>
bool SceneManager::WalkObjects(bool includeInactive, Visit&& visit) const {
    for (const auto& scene : scenes_) {
        if (!scene->isLoaded()) continue;
        for (std::size_t i = 0; i < scene->roots().size(); ++i) {
            if (WalkTree(*scene->roots()[i], includeInactive, visit)) return true;
        }
    }
    return false;
}

void SceneManager::ForEachObject(const std::function<void(SceneObject&)>& visit, bool includeInactive) const {
    WalkObjects(includeInactive, [&visit](SceneObject& o) {
        visit(o);
        // Answering false keeps the walk going to the end.
        return false;
    });
}

// Returns the first match in scene order, parents before children. An inactive object hides its
// whole subtree from the search.
SceneObject* SceneManager::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    WalkObjects(false, [&](SceneObject& o) {
        if (!o.CompareTag(tag)) return false;
        found = &o;
        return true;
    });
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
    WalkObjects(false, [&](SceneObject& o) {
        if (o.GetName() != name) return false;
        found = &o;
        return true;
    });
    return found;
}

Scene& SceneManager::CreateHiddenScene(std::string_view path) {
    Scene& scene = CreateScene(path);
    // Marking it as unloading keeps isLoaded false, so queries and the active-scene choice pass it
    // by, while lookup by handle and UnloadAll still reach it.
    scene.unloading_ = true;
    if (active_ == &scene) active_ = nullptr;
    return scene;
}

// A path match in any loaded scene wins over a name match.
Scene* SceneManager::FindLoaded(std::string_view nameOrPath) const {
    if (Scene* scene = GetSceneByPath(nameOrPath)) return scene;
    return GetSceneByName(nameOrPath);
}

// Checks the content right away, so an unknown scene gives null instead of an operation that fails
// later. The queue keeps a pointer to the tree, not a copy, so the tree must last until the
// operation runs.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode) {
    ContentLibrary* content = ContentLibrary::Current();
    std::string path;
    const ObjectTree* tree = content ? content->FindScene(nameOrPath, &path) : nullptr;
    if (!tree) {
        Log::Error("Scene '" + std::string(nameOrPath) + "' couldn't be loaded because it is not in the content");
        return nullptr;
    }
    PendingOperation op;
    op.load = true;
    op.path = path;
    op.tree = tree;
    op.mode = mode;
    op.operation = std::make_shared<AsyncOperation>();
    pending_.push_back(op);
    return op.operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view nameOrPath) {
    Scene* scene = FindLoaded(nameOrPath);
    if (!scene) {
        Log::Error("Scene '" + std::string(nameOrPath) + "' couldn't be unloaded because it is not loaded");
        return nullptr;
    }
    return UnloadSceneAsync(*scene);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    if (!scene.isLoaded()) {
        Log::Error("Scene '" + scene.name() + "' couldn't be unloaded because it is not loaded");
        return nullptr;
    }
    // Out of every query from now on; its objects go when the operation's turn comes.
    scene.unloading_ = true;
    if (active_ == &scene) {
        active_ = nullptr;
        for (const auto& s : scenes_) {
            if (s->isLoaded()) {
                active_ = s.get();
                break;
            }
        }
    }
    PendingOperation op;
    op.load = false;
    op.path = scene.path();
    // A handle, since the scene may be gone before the operation's turn. RunOperation then finds
    // nothing to do and the operation still completes.
    op.sceneHandle = scene.handle();
    op.operation = std::make_shared<AsyncOperation>();
    pending_.push_back(op);
    return op.operation;
}

bool SceneManager::UnloadSceneImmediate(std::string_view nameOrPath) {
    Scene* scene = FindLoaded(nameOrPath);
    if (!scene) return false;
    UnloadSceneImmediate(*scene);
    return true;
}

bool SceneManager::MoveGameObjectToScene(SceneObject& object, Scene& scene) {
    if (object.parent()) {
        Log::Error("Only a root object can move to another scene: " + object.ToString());
        return false;
    }
    if (!scene.isLoaded() || object.IsBeingDestroyed()) return false;
    if (object.scene() == &scene) return true;
    // Ownership passes from the old place to the new scene's roots before RefreshPlace, so the
    // object is already in its new list when its place is updated. When nothing could be detached,
    // the scene is left unchanged.
    std::unique_ptr<SceneObject> owned = object.DetachFromOwner();
    if (!owned) return false;
    scene.roots_.push_back(std::move(owned));
    object.RefreshPlace(&scene, false);
    return true;
}

bool SceneManager::MoveGameObjectToScene(SceneObject& object, std::string_view sceneNameOrPath) {
    Scene* scene = FindLoaded(sceneNameOrPath);
    if (!scene) {
        Log::Error("Cannot move " + object.ToString() + " into the scene '" + std::string(sceneNameOrPath) +
                   "': it is not loaded");
        return false;
    }
    return MoveGameObjectToScene(object, *scene);
}

// Reports failure by throwing; Progress turns that into a failed operation.
void SceneManager::RunOperation(const PendingOperation& op) {
    if (!op.load) {
        if (Scene* scene = FindByHandle(op.sceneHandle)) UnloadSceneImmediate(*scene);
        return;
    }
    ContentLibrary* content = ContentLibrary::Current();
    if (!content) throw PlatformError("Scene '" + op.path + "' couldn't be loaded: no content");
    // The old scenes, hidden ones included, go only now, so they stay in place while a Single load
    // waits in the queue.
    if (op.mode == LoadSceneMode::Single) UnloadAll();
    Scene& scene = CreateScene(op.path);
    const int handle = scene.handle();
    if (op.mode == LoadSceneMode::Single) active_ = &scene;
    try {
        op.tree->Build(scene, *content, ObjectTree::Placement{}, true);
    } catch (...) {
        // The build has destroyed what it made; the scene goes too, so nothing half-built stays.
        if (Scene* built = FindByHandle(handle)) UnloadSceneImmediate(*built);
        throw;
    }
    ++completedLoads_;
}

void SceneManager::Progress() {
    // Operations started while this pass runs (by the callbacks of a scene being loaded) wait for
    // the next frame.
    const std::size_t count = pending_.size();
    for (std::size_t i = 0; i < count && !pending_.empty(); ++i) {
        // Taken off the queue before it runs, so callbacks that append operations cannot disturb
        // it.
        PendingOperation op = std::move(pending_.front());
        pending_.pop_front();
        bool succeeded = false;
        Engine::Contain(nullptr, op.load ? "Scene load" : "Scene unload", [&] {
            RunOperation(op);
            // Reached only when RunOperation did not throw, so the flag tells success from a
            // contained failure.
            succeeded = true;
        });
        // Every object of a loaded scene has started before anyone sees the load done.
        if (op.load) engine_.RunPendingStarts();
        if (succeeded) {
            op.operation->Complete();
        } else {
            op.operation->Fail();
        }
    }
    // Runs on every pass, even when nothing was pending.
    if (progressHook_) progressHook_();
}

}  // namespace platform
