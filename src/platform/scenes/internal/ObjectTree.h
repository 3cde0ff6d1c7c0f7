#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/objects/Handle.h"

namespace platform {

class ContentCheck;
class ContentLibrary;
class Scene;
class SceneObject;
class Transform;

// The parsed form of a scene or template file: a tree of object descriptions (id, name, tag,
// layer, active, transform, components with their fields, children). Parsed once; every Build
// makes a fresh set of objects from it, so references inside the file ({"ref": id}) point at the
// new objects while references to assets and templates stay what they are.
class ObjectTree {
public:
    enum class Kind { Scene, Template };

    // Where a build puts its (single) root: under `parent`, and/or at a world pose.
    struct Placement {
        Transform* parent = nullptr;
        bool worldPositionStays = false;
        bool hasPose = false;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        // Trial builds: every root is made under this (inactive) object, so one destroy of it
        // removes the whole build however many roots it has.
        Transform* container = nullptr;
    };

    ~ObjectTree();
    ObjectTree(const ObjectTree&) = delete;
    ObjectTree& operator=(const ObjectTree&) = delete;

    // A scene file holds {"objects": [...]}, a template file {"root": {...}}. `file` is the name
    // used in messages. Without a sink the first problem is thrown as ContentError; with one every
    // problem is reported, the faulty parts are left out, and null is returned only when nothing
    // usable remains (malformed JSON, wrong top level).
    static std::unique_ptr<ObjectTree> Parse(Kind kind, std::string file, const std::string& text,
                                             ContentCheck* sink = nullptr);

    Kind kind() const;
    const std::string& file() const;
    std::size_t rootCount() const;
    // The authored active flag and name of a root.
    bool rootActive(std::size_t index) const;
    const std::string& rootName(std::size_t index) const;

    // Makes the objects in `scene`: the whole tree is built inactive, every component gets its
    // fields, the root is placed, and then (with `activate`) each root authored active is
    // activated, which runs the created and enabled callbacks inside this call. Without a sink a
    // content problem destroys what was built and throws ContentError.
    std::vector<Handle<SceneObject>> Build(Scene& scene, ContentLibrary& library, const Placement& placement,
                                           bool activate, ContentCheck* sink = nullptr) const;

private:
    struct Impl;
    explicit ObjectTree(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
