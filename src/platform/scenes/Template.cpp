/*
 * Makes live copies of a parsed object tree. The Instantiate overloads only fill in a placement
 * and pick a scene; each ends in Build, which enforces the nesting limit and has the tree create
 * and activate the objects. The nesting count and the runaway flag are plain globals shared by all
 * templates, so the limit also covers templates that instantiate one another, and it counts
 * correctly only while instantiation stays on one thread.
 */
#include "platform/scenes/Template.h"

#include "platform/base/PlatformError.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/internal/PathStem.h"
#include "platform/loop/Engine.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/Scene.h"
#include "platform/scenes/internal/ObjectTree.h"

namespace platform {
namespace {

// Instantiations running inside the created and enabled callbacks of other instantiations.
int g_depth = 0;
// Set when a chain went too deep: every instantiation fails until the outermost one returns, so
// a callback that instantiates its own template twice stops as quickly as one that does it once.
bool g_runaway = false;

// Counts one running Build. The destructor also runs when a callback throws, so the count returns
// to zero and the refusal ends with the outermost call.
class DepthScope {
public:
    DepthScope() { ++g_depth; }
    ~DepthScope() {
        if (--g_depth == 0) g_runaway = false;
    }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;
};

}  // namespace

// The base class is initialised first, so PathStem reads the path before it is moved into path_.
Template::Template(std::string path, std::unique_ptr<ObjectTree> tree, ContentLibrary& library)
    : Object(PathStem(path)), path_(std::move(path)), tree_(std::move(tree)), library_(&library) {}

Template::~Template() = default;

template <class Placement>
Handle<SceneObject> Template::Build(Scene* scene, const Placement& placement) const {
    if (g_runaway) {
        throw PlatformError("Instantiating template " + path_ +
                            " refused: a chain of instantiations went deeper than " +
                            std::to_string(kMaxInstantiationDepth) + " levels");
    }
    // With a limit of 32, calls entering at depth 0 to 31 proceed and the next one throws. It
    // throws before its own DepthScope exists, so the count stays balanced.
    if (g_depth >= kMaxInstantiationDepth) {
        g_runaway = true;
        throw PlatformError("Instantiating template " + path_ + ": instantiations nest deeper than " +
                            std::to_string(kMaxInstantiationDepth) +
                            " levels (does a callback instantiate its own template?)");
    }
    const DepthScope depth;
    Engine& engine = Engine::Require();
    if (!scene) scene = &engine.scenes().EnsureActiveScene();
    auto roots = tree_->Build(*scene, *library_, placement, true);
    if (roots.empty() || !roots.front()) {
        throw MissingReferenceError("The instance of template " + path_ + " was destroyed while it was created");
    }
    return roots.front();
}

Handle<SceneObject> Template::Instantiate(Scene* scene) const {
    ObjectTree::Placement placement;
    return Build(scene, placement);
}

Handle<SceneObject> Template::Instantiate(const glm::vec3& position, const glm::quat& rotation,
                                          Transform* parent) const {
    ObjectTree::Placement placement;
    placement.parent = parent;
    placement.worldPositionStays = true;
    placement.hasPose = true;
    placement.position = position;
    placement.rotation = rotation;
    // The copy is built in its parent's scene from the start; null lets Build choose the active
    // one.
    return Build(parent ? parent->gameObject().scene() : nullptr, placement);
}

Handle<SceneObject> Template::Instantiate(Transform& parent, bool worldPositionStays) const {
    ObjectTree::Placement placement;
    placement.parent = &parent;
    placement.worldPositionStays = worldPositionStays;
    return Build(parent.gameObject().scene(), placement);
}

}  // namespace platform
