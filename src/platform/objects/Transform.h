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
// The world pose (matrix, rotation, scale, and the matrix's inverse) is kept once worked out, and
// worked out again only after a change to this transform or to one above it: a change marks its
// whole subtree, stopping at transforms already marked (below a marked one, all are). Each mark
// also gives the transform a new change stamp, so systems that mirror poses (physics,
// navigation) compare stamps and read only the transforms that changed since they last looked.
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

    // Differs from every earlier value whenever the world pose may have changed since; never 0.
    std::uint64_t changeStamp() const { return changeStamp_; }

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 lossyScale() const;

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
    // A root reads its pose without the kept one, so it can be marked and read, still marked: its
    // own stamp moves at every change. Below a marked transform nothing was read since its mark.
    void Changed() {
        changeStamp_ = NextStamp();
        if (!worldDirty_) MarkSubtree();
    }
    static std::uint64_t NextStamp();
    void MarkSubtree();
    // Brings the kept world pose up to date (and those above it).
    void Refresh() const {
        if (worldDirty_) Recompute();
    }
    void Recompute() const;
    const glm::mat4& InverseWorld() const;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    std::uint64_t changeStamp_ = 1;
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 inverse_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
};

}  // namespace platform
