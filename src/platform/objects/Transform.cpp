/*
 * Works out world poses on demand and turns world-space writes into local ones. Setters store
 * local values and take a new stamp; readers go through Refresh, which brings the parents up to
 * date before the transform itself, so even const reads write the kept pose. PosedParent lets
 * readers and setters skip the matrix work when nothing above moves the object. Hierarchy
 * questions go to the owning scene object, while the pose code climbs the parent_ pointers.
 */
#include "platform/objects/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/base/Math.h"
#include "platform/base/PlatformError.h"
#include "platform/objects/SceneObject.h"

namespace platform {

namespace {
// One sequence for every transform: a stamp is never handed out twice.
std::uint64_t g_lastStamp = 1;
}  // namespace

void Transform::SetLocalRotation(const glm::quat& q) {
    // Refresh turns this quaternion straight into matrix columns, which are free of stray scale
    // only when its length is 1.
    localRotation_ = glm::normalize(q);
    Changed();
}

glm::vec3 Transform::localEulerAngles() const { return Math::ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = Math::Euler(degrees);
    Changed();
}

// The increment comes first, so the first stamp handed out is 2: 1 stays the starting stamp of an
// unchanged transform and 0 the mark of a pose never worked out.
std::uint64_t Transform::NextStamp() { return ++g_lastStamp; }

std::uint64_t Transform::changeStamp() const {
    std::uint64_t stamp = localStamp_;
    // With stamps 5 here, 9 on the parent and 7 above it, the result is 9. Only the stamps are
    // read; no pose is worked out.
    for (const Transform* p = parent_; p; p = p->parent_) stamp = std::max(stamp, p->localStamp_);
    return stamp;
}

std::uint64_t Transform::Refresh() const {
    const Transform* p = parent_;
    // The recursion runs to the root first, so the parent's world values used below are already
    // current.
    const std::uint64_t stamp = p ? std::max(localStamp_, p->Refresh()) : localStamp_;
    // Equality is enough even after a move away from the parent with the newest stamp, because the
    // move itself takes a newer one.
    if (stamp == worldStamp_) return stamp;
    // Translation, rotation, scale: the rotation's columns scaled, the position as the last one.
    glm::mat4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = glm::vec4(localPosition_, 1.0f);
    // The comparison is exact. A pose that merely comes close, or the equivalent quaternion (-1,
    // 0, 0, 0), counts as not identity and just takes the longer path to the same result.
    const bool ownIdentity = localPosition_ == glm::vec3(0.0f) && localRotation_ == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) &&
                             localScale_ == glm::vec3(1.0f);
    if (p && !p->worldIdentity_) {
        world_ = p->world_ * local;
        // Normalized at each level so rounding errors don't build up down a deep chain.
        worldRotation_ = glm::normalize(p->worldRotation_ * localRotation_);
        // Multiplied per axis, so it is approximate under a rotated, unevenly scaled chain: a
        // child turned 90 degrees about z under scale (2, 1, 1) reports (2, 1, 1), though its own
        // y axis is the stretched one. The matrix holds the exact result.
        worldScale_ = p->worldScale_ * localScale_;
        // Stays false even if the child's offset cancels the parent's; readers then only lose the
        // shortcut.
        worldIdentity_ = false;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldIdentity_ = ownIdentity;
    }
    worldStamp_ = stamp;
    return stamp;
}

const Transform* Transform::PosedParent() const {
    const Transform* p = parent_;
    if (!p) return nullptr;
    // The identity flag is as old as the kept pose, so the refresh has to come before it is read.
    p->Refresh();
    return p->worldIdentity_ ? nullptr : p;
}

const glm::mat4& Transform::InverseWorld() const {
    const std::uint64_t stamp = Refresh();
    // The inverse has its own stamp because it is worked out only when asked for, and may lag
    // behind the world matrix.
    if (inverseStamp_ != stamp) {
        inverse_ = glm::affineInverse(world_);
        inverseStamp_ = stamp;
    }
    return inverse_;
}

Transform* Transform::parent() const {
    SceneObject* p = Owner()->parent();
    return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::LocalToWorld() const {
    Refresh();
    return world_;
}

glm::mat4 Transform::WorldToLocal() const { return InverseWorld(); }

glm::vec3 Transform::position() const {
    if (!PosedParent()) return localPosition_;
    Refresh();
    return glm::vec3(world_[3]);
}

void Transform::SetPosition(const glm::vec3& world) {
    if (const Transform* p = PosedParent()) {
        // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) becomes local (2,
        // 0, 0).
        localPosition_ = glm::vec3(p->InverseWorld() * glm::vec4(world, 1.0f));
    } else {
        localPosition_ = world;
    }
    Changed();
}

glm::quat Transform::rotation() const {
    if (!PosedParent()) return localRotation_;
    Refresh();
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
    if (const Transform* p = PosedParent()) {
        // World rotation is parent times local, so the parent's inverse must stand on the left.
        localRotation_ = glm::normalize(glm::inverse(p->rotation()) * world);
    } else {
        localRotation_ = glm::normalize(world);
    }
    Changed();
}

glm::vec3 Transform::eulerAngles() const { return Math::ToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(Math::Euler(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    // Does the work of both setters but takes a single stamp.
    if (const Transform* parent = PosedParent()) {
        localPosition_ = glm::vec3(parent->InverseWorld() * glm::vec4(p, 1.0f));
        localRotation_ = glm::normalize(glm::inverse(parent->rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    Changed();
}

glm::vec3 Transform::lossyScale() const {
    if (!PosedParent()) return localScale_;
    Refresh();
    return worldScale_;
}

glm::vec3 Transform::forward() const { return rotation() * Math::Forward(); }
glm::vec3 Transform::right() const { return rotation() * Math::Right(); }
glm::vec3 Transform::up() const { return rotation() * Math::Up(); }

void Transform::SetForward(const glm::vec3& direction) {
    // Without a usable direction the rotation is kept and no stamp is taken.
    if (Math::Normalized(direction) == glm::vec3(0.0f)) return;
    SetRotation(Math::LookRotation(direction, Math::Up()));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    Refresh();
    return glm::vec3(world_ * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(InverseWorld() * glm::vec4(world, 1.0f));
}

// Rotation only: position and scale play no part, so the length of the vector is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

void Transform::Translate(const glm::vec3& delta, Space relativeTo) {
    // In Self space the offset is turned but not scaled: for an object turned 90 degrees about y,
    // (0, 0, 1) moves it one world unit along x.
    SetPosition(position() + (relativeTo == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat q = Math::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case below
        // multiplies on the left.
        localRotation_ = glm::normalize(localRotation_ * q);
        Changed();
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 direction = worldPoint - position();
    if (Math::Normalized(direction) == glm::vec3(0.0f)) return;
    SetRotation(Math::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) { LookAt(target.position(), worldUp); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    SceneObject& self = *Owner();
    SceneObject* target = newParent ? newParent->Owner() : nullptr;
    if (target == self.parent()) return;
    // Read before the move, since afterwards these would be worked out under the new parent.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    if (!self.MoveUnder(target)) return;  // refused, and logged
    Changed();
    // The pose is settled before any callback runs, so the callbacks see where the object is.
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        // World scale 3 under a parent scale of 2 gives local 1.5; under a parent scale near zero
        // it stays 3 instead of blowing up.
        auto divide = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
        localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)};
        Changed();
    }
    // Last: the callbacks may destroy this transform, its object or the new parent.
    self.RunMoveCallbacks();
}

std::size_t Transform::childCount() const { return Owner()->children().size(); }

Transform* Transform::GetChild(std::size_t index) const {
    const auto& children = Owner()->children();
    if (index >= children.size()) {
        throw IndexOutOfRangeError("Transform child index " + std::to_string(index) + " out of bounds");
    }
    return &children[index]->transform();
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform& Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform&>(*t);
}

}  // namespace platform
