#pragma once

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/objects/Handle.h"
#include "platform/objects/Object.h"

namespace platform {

class ObjectTree;
class ContentLibrary;
class Scene;
class SceneObject;
class Transform;

// A template file (content/templates/<path>.json): an object tree that is instantiated as a deep
// copy. Content refers to it as {"template": "<path>"}; fields hold it as Handle<Template>.
// Instantiating an active template runs the copies' created and enabled callbacks inside the
// call; an inactive one runs them when it is first activated.
class Template final : public Object {
public:
    // Instantiate calls nested inside the callbacks of instantiations: a template whose callback
    // instantiates it again would go on until the stack ran out. The call beyond the limit throws
    // a PlatformError naming the template, and so does every other until the outermost returns.
    static constexpr int kMaxInstantiationDepth = 32;

    Template(std::string path, std::unique_ptr<ObjectTree> tree, ContentLibrary& library);
    ~Template() override;

    // The content path without folder and extension ("enemies/Shell"); the name is its last part.
    const std::string& path() const { return path_; }
    const ObjectTree& tree() const { return *tree_; }

    // Each returns a handle to the copy: its created and enabled callbacks run inside the call and
    // may destroy or move it later. A copy destroyed by its own callbacks before the call returns
    // is a MissingReferenceError naming the template.
    //
    // A copy at the root of `scene` (the active scene when null), placed as authored.
    Handle<SceneObject> Instantiate(Scene* scene = nullptr) const;
    // A copy at a world position and rotation, under `parent` when given (else in the active scene).
    Handle<SceneObject> Instantiate(const glm::vec3& position, const glm::quat& rotation,
                                    Transform* parent = nullptr) const;
    // A copy under `parent`: its authored pose is local to the parent, or kept in world space.
    Handle<SceneObject> Instantiate(Transform& parent, bool worldPositionStays = false) const;

private:
    // ObjectTree::Placement, kept out of this header with the rest of the tree.
    template <class Placement>
    Handle<SceneObject> Build(Scene* scene, const Placement& placement) const;

    std::string path_;
    std::unique_ptr<ObjectTree> tree_;
    ContentLibrary* library_;
};

}  // namespace platform
