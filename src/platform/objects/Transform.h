#pragma once

#include <cstddef>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/objects/Component.h"

namespace platform {

enum class Space { Self, World };

// Position, rotation and scale of a scene object, relative to its parent. Every scene object has
// exactly one, created with it; the hierarchy itself lives on the scene objects.
//
// The world pose (matrix, rotation, scale, and the matrix's inverse) is kept once worked out. A
// change costs the transform itself only: it takes a new stamp from one sequence shared by every
// transform, so the newest stamp up a transform's chain of parents is newer than any kept pose
// below it. A read compares that newest stamp with the one its kept pose was worked out at, and
// works the pose out again when they differ. The same newest stamp is the change stamp that
// systems mirroring poses (physics, navigation) compare to read only what changed.
class Transform final : public Component {
public:
    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Changed();
    }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Changed();
    }

    // Differs from every earlier value whenever the world pose may have changed since (a change to
    // this transform, to one above it, or a new parent); never 0. Costs a walk up the parents.
    std::uint64_t changeStamp() const;
    // The world pose may have changed since changeStamp() gave `stamp`.
    bool ChangedSince(std::uint64_t stamp) const { return changeStamp() != stamp; }

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 lossyScale() const;

    // For loops over many transforms spread over the heap, some iterations ahead of each: starts
    // fetching what reading or writing the pose touches.
    void PrefetchPose() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&localStamp_);
    }

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    // Turns the object so its forward axis points along `direction`.
    void SetForward(const glm::vec3& direction);

    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    void Translate(const glm::vec3& delta, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});
    void LookAt(const Transform& target, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});

    // Hierarchy (forwarded to the scene objects).
    Transform* parent() const;
    // Moves this object under `parent` (nullptr: to the root of its scene). With worldPositionStays
    // the world position, rotation and scale are kept; otherwise the local values are. The pose is
    // set before the activation and parent-changed callbacks run, inside the call. Refused (with
    // an error line) when it would make a cycle, or when the object's destroyed callbacks have
    // begun; an object that leaves a tree while only its disabled callbacks ran lives on.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const;
    Transform* GetChild(std::size_t index) const;  // throws IndexOutOfRangeError
    bool IsChildOf(const Transform& ancestor) const;
    Transform& root() const;

private:
    friend class SceneObject;

    void Changed() { localStamp_ = NextStamp(); }
    static std::uint64_t NextStamp();
    // Told by the object whenever its parent changes, however that happens (SetParent, or the
    // parent's destruction leaving this one to live on); a new parent is a change.
    void ParentChanged(const Transform* parent) {
        parent_ = parent;
        Changed();
    }
    // Brings the kept world pose up to date (and those above it); returns its stamp.
    std::uint64_t Refresh() const;
    // The parent, up to date, unless there is none or its world pose is the identity (a folder or
    // pool object at the origin): then the local pose is the world pose, read without the kept one.
    const Transform* PosedParent() const;
    const glm::mat4& InverseWorld() const;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    std::uint64_t localStamp_ = 1;  // its own last change
    // The object's parent's, kept here so that walking up reads transforms only.
    const Transform* parent_ = nullptr;
    mutable std::uint64_t worldStamp_ = 0;  // what the kept pose was worked out at; 0: never
    mutable std::uint64_t inverseStamp_ = 0;
    mutable bool worldIdentity_ = true;  // the kept world pose is the identity
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 inverse_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
};

}  // namespace platform
