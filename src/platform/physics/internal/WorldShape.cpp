/*
 * Answers overlap questions between spheres, capsules and oriented boxes in world space, and gives
 * a shape's world bounds. Overlap sends each pair of kinds to one test: pairs with a sphere go
 * through OverlapsSphere, two capsules compare their segments, two boxes use separating axes, and
 * a capsule with a box goes to Bullet's GJK. A capsule is handled as a segment between its cap
 * centres plus a radius. Distances are mostly compared squared, and the comparisons let shapes
 * that just touch count as overlapping. Nothing is stored between calls.
 */
#include "platform/physics/internal/WorldShape.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace platform {
namespace {

// Used in different units: against squared lengths it treats segments shorter than about 0.001 as
// points, in CapsuleBox it is a plain length, and in BoxBox it is slack added to each matrix
// entry.
constexpr float kEpsilon = 1e-6f;

// The direction indexes the vector, so it must be 0, 1 or 2.
glm::vec3 Axis(int direction) {
    glm::vec3 axis(0.0f);
    axis[direction] = 1.0f;
    return axis;
}

float DistanceSqPointSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float lengthSq = glm::dot(ab, ab);
    // The projection of p on the segment as a fraction of its length. A segment that is nearly a
    // point keeps t at 0, which avoids dividing by zero and measures to a.
    float t = lengthSq > kEpsilon ? glm::dot(p - a, ab) / lengthSq : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const glm::vec3 d = p - (a + ab * t);
    return glm::dot(d, d);
}

// Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
float DistanceSqSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2) {
    const glm::vec3 d1 = q1 - p1;
    const glm::vec3 d2 = q2 - p2;
    const glm::vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kEpsilon && e <= kEpsilon) {
        const glm::vec3 d = p1 - p2;
        return glm::dot(d, d);
    }
    if (a <= kEpsilon) {
        // The first segment is a point here, so only the second needs a parameter. e is above
        // kEpsilon because the case of two points has already returned.
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEpsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denominator = a * e - b * b;
            // Parallel segments give a zero denominator. Any s then serves as a start, so 0 is
            // taken and the steps below find the matching t.
            s = denominator != 0.0f ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves the second segment it is pinned to that end, and s must be worked out
            // again for the pinned point. With segments (0,0,0)-(1,0,0) and (2,1,0)-(2,3,0), t
            // comes out as -0.5 and becomes 0, s is clamped from 2 to 1, and the squared distance
            // is 2.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 d = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(d, d);
}

bool SphereBox(const glm::vec3& centre, float radius, const WorldShape& box) {
    // In the box's own frame the box is axis aligned, so clamping gives its closest point. The
    // conjugate undoes the rotation only while the quaternion has unit length.
    const glm::vec3 local = glm::conjugate(box.rotation) * (centre - box.centre);
    const glm::vec3 closest = glm::clamp(local, -box.halfExtents, box.halfExtents);
    // A centre inside the box clamps to itself, so d is zero and the test passes. For a box of
    // half extents 1, a centre at local x 1.5 with radius 0.5 gives 0.25 <= 0.25, which is a
    // touch.
    const glm::vec3 d = local - closest;
    return glm::dot(d, d) <= radius * radius;
}

// Separating axes of two oriented boxes (Ericson 4.4.1).
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    const glm::mat3 ua = glm::mat3_cast(a.rotation);
    const glm::mat3 ub = glm::mat3_cast(b.rotation);
    float R[3][3];
    float AbsR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(ua[i], ub[j]);
            // When an edge of a is parallel to one of b, their cross product is almost zero and
            // both sides of the test below shrink to rounding noise. The added slack keeps that
            // noise from being taken for a separation.
            AbsR[i][j] = std::fabs(R[i][j]) + kEpsilon;
        }
    }
    const glm::vec3 d = b.centre - a.centre;
    const float t[3] = {glm::dot(d, ua[0]), glm::dot(d, ua[1]), glm::dot(d, ua[2])};
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;
    for (int i = 0; i < 3; ++i) {
        const float ra = ea[i];
        const float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        // One separating axis proves the boxes apart, so the test can stop. Two unrotated boxes of
        // half extents 1 with centres 2 apart give 2 against about 2.000003, and so still overlap.
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const float ra = ea[0] * AbsR[0][i] + ea[1] * AbsR[1][i] + ea[2] * AbsR[2][i];
        const float rb = eb[i];
        if (std::fabs(t[0] * R[0][i] + t[1] * R[1][i] + t[2] * R[2][i]) > ra + rb) return false;
    }
    // The nine cross products of an axis of each box.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            const float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

btTransform ToBullet(const glm::quat& q, const glm::vec3& p) {
    // Bullet takes the quaternion as x, y, z, w, while glm's component constructor takes w first
    // by default.
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}

// A capsule against a box by GJK on the capsule's segment and the bare box: they overlap when the
// segment comes within the capsule's radius of the box.
bool CapsuleBox(const WorldShape& capsule, const WorldShape& box) {
    if (capsule.halfSegment <= kEpsilon) return SphereBox(capsule.centre, capsule.radius, box);
    btBoxShape boxShape(btVector3(box.halfExtents.x, box.halfExtents.y, box.halfExtents.z));
    // Bullet keeps the margin inside the box's extents and shrinks the core by it. With a zero
    // margin the core has the full half extents, so the measured distance is to the real surface.
    boxShape.setMargin(0.0f);
    // Bullet's capsule height is the distance between the cap centres, without the caps.
    const float height = 2.0f * capsule.halfSegment;
    btCapsuleShapeX capsuleX(capsule.radius, height);
    btCapsuleShape capsuleY(capsule.radius, height);
    btCapsuleShapeZ capsuleZ(capsule.radius, height);
    const btConvexShape* segment = capsule.direction == 0   ? static_cast<const btConvexShape*>(&capsuleX)
                                   : capsule.direction == 2 ? static_cast<const btConvexShape*>(&capsuleZ)
                                                            : static_cast<const btConvexShape*>(&capsuleY);
    btGjkEpaSolver2::sResults results;
    const glm::vec3 guess = box.centre - capsule.centre;
    // The tiny offset in y keeps the starting direction from being zero when the two centres
    // coincide. A false result means no positive distance was found, as when the segment enters
    // the box, and counts as overlap below.
    const bool separated = btGjkEpaSolver2::Distance(segment, ToBullet(capsule.rotation, capsule.centre), &boxShape,
                                                     ToBullet(box.rotation, box.centre),
                                                     btVector3(guess.x, guess.y + kEpsilon, guess.z), results);
    return !separated || results.distance <= capsule.radius;
}

}  // namespace

glm::vec3 WorldShape::SegmentStart() const { return centre - rotation * (Axis(direction) * halfSegment); }
glm::vec3 WorldShape::SegmentEnd() const { return centre + rotation * (Axis(direction) * halfSegment); }

void WorldShape::Bounds(glm::vec3& min, glm::vec3& max) const {
    glm::vec3 half(radius);
    switch (kind) {
        case ColliderShape::Sphere:
            break;
        case ColliderShape::Capsule:
            // The radius reaches equally far on each axis, and the rotated half segment adds its
            // own extent. An upright capsule of radius 0.5 and halfSegment 1 gives (0.5, 1.5,
            // 0.5).
            half += glm::abs(rotation * (Axis(direction) * halfSegment));
            break;
        case ColliderShape::Box: {
            const glm::mat3 axes = glm::mat3_cast(rotation);
            // Replaces the radius set above. Each world axis sums what the three box axes
            // contribute in absolute value, so a unit half cube turned 45 degrees about z reaches
            // about 1.414 in x and y and 1 in z.
            half = glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y +
                   glm::abs(axes[2]) * halfExtents.z;
            break;
        }
    }
    min = centre - half;
    max = centre + half;
}

bool WorldShape::OverlapsSphere(const glm::vec3& point, float r) const {
    switch (kind) {
        case ColliderShape::Sphere: {
            const glm::vec3 d = point - centre;
            const float reach = r + radius;
            return glm::dot(d, d) <= reach * reach;
        }
        case ColliderShape::Capsule: {
            const float reach = r + radius;
            return DistanceSqPointSegment(point, SegmentStart(), SegmentEnd()) <= reach * reach;
        }
        case ColliderShape::Box:
            return SphereBox(point, r, *this);
    }
    return false;
}

bool WorldShape::Overlap(const WorldShape& a, const WorldShape& b) {
    // Spheres are taken out first, on either side, so the tests below deal only with capsules and
    // boxes. CapsuleBox needs the capsule as its first argument, hence the swap at the end.
    if (a.kind == ColliderShape::Sphere) return b.OverlapsSphere(a.centre, a.radius);
    if (b.kind == ColliderShape::Sphere) return a.OverlapsSphere(b.centre, b.radius);
    if (a.kind == ColliderShape::Capsule && b.kind == ColliderShape::Capsule) {
        const float reach = a.radius + b.radius;
        return DistanceSqSegmentSegment(a.SegmentStart(), a.SegmentEnd(), b.SegmentStart(), b.SegmentEnd()) <=
               reach * reach;
    }
    if (a.kind == ColliderShape::Box && b.kind == ColliderShape::Box) return BoxBox(a, b);
    return a.kind == ColliderShape::Capsule ? CapsuleBox(a, b) : CapsuleBox(b, a);
}

}  // namespace platform
