/*
 * Checks whether spheres, boxes and capsules overlap in world space, using a table of pairs whose
 * distances lie close to the limit. Small builders fill in a shape from its centre, sizes and
 * turn. One loop then asks for the overlap in both argument orders, and puts pairs that start with
 * a sphere through the separate sphere query too, so the answers must agree.
 */
#include <gtest/gtest.h>

#include "platform/base/Math.h"
#include "platform/physics/internal/WorldShape.h"

using platform::ColliderShape;
using platform::WorldShape;

namespace {

// Leaves the rotation and the box and capsule sizes at their defaults, since a sphere needs just a
// centre and a radius.
WorldShape Sphere(glm::vec3 at, float radius) {
    WorldShape s;
    s.kind = ColliderShape::Sphere;
    s.centre = at;
    s.radius = radius;
    return s;
}

// `half` runs from the centre to a face, so {1, 1, 1} is a cube with sides of 2. Turned by 45
// degrees about one axis, its edge reaches 1.414 instead of 1.
WorldShape Box(glm::vec3 at, glm::vec3 half, glm::vec3 eulerDegrees = {0, 0, 0}) {
    WorldShape s;
    s.kind = ColliderShape::Box;
    s.centre = at;
    s.halfExtents = half;
    s.rotation = platform::Math::Euler(eulerDegrees);
    return s;
}

// `halfSegment` leaves out the round caps: radius 0.5 and half segment 1.5 reach 2 from the
// centre. `direction` picks the local axis, 0 for x, 1 for y and 2 for z, before the rotation
// applies.
WorldShape Capsule(glm::vec3 at, float radius, float halfSegment, int direction, glm::vec3 eulerDegrees = {0, 0, 0}) {
    WorldShape s;
    s.kind = ColliderShape::Capsule;
    s.centre = at;
    s.radius = radius;
    s.halfSegment = halfSegment;
    s.direction = direction;
    s.rotation = platform::Math::Euler(eulerDegrees);
    return s;
}

}  // namespace

// Every pair of shape kinds, just touching or overlapping and just apart, including the cases where
// their boxes overlap but the shapes do not (edges, corners, turned boxes, crossed capsules).
TEST(WorldShapes, PairsOverlapExactly) {
    // Distances sit just either side of the limit. At 1.3 on each axis a sphere is 0.52 from the
    // box corner, beyond its radius of 0.5; at 1.25 it is 0.43 away.
    const struct {
        const char* name;
        WorldShape a;
        WorldShape b;
        bool overlap;
    } cases[] = {
        {"spheres touching", Sphere({0, 0, 0}, 1), Sphere({1.5f, 0, 0}, 0.5f), true},
        {"spheres apart", Sphere({0, 0, 0}, 1), Sphere({1.51f, 0, 0}, 0.5f), false},
        {"sphere at a box face", Sphere({1.45f, 0, 0}, 0.5f), Box({0, 0, 0}, {1, 1, 1}), true},
        {"sphere off a box corner", Sphere({1.3f, 1.3f, 1.3f}, 0.5f), Box({0, 0, 0}, {1, 1, 1}), false},
        {"sphere at a box corner", Sphere({1.25f, 1.25f, 1.25f}, 0.5f), Box({0, 0, 0}, {1, 1, 1}), true},
        {"sphere beside a turned box", Sphere({1.2f, 0, 0}, 0.1f), Box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}), true},
        {"sphere beyond a turned box", Sphere({1.2f, 1.2f, 0}, 0.1f), Box({0, 0, 0}, {1, 1, 1}, {0, 0, 45}), false},
        {"sphere at a capsule's side", Sphere({0.9f, 1.4f, 0}, 0.5f), Capsule({0, 0, 0}, 0.5f, 1.5f, 1), true},
        {"sphere above a capsule's cap", Sphere({0, 2.51f, 0}, 0.5f), Capsule({0, 0, 0}, 0.5f, 1.5f, 1), false},
        {"sphere beside a lying capsule", Sphere({1.5f, 0.9f, 0}, 0.5f), Capsule({0, 0, 0}, 0.5f, 1.5f, 0), true},
        {"sphere beside a turned capsule", Sphere({1.5f, 0.9f, 0}, 0.5f), Capsule({0, 0, 0}, 0.5f, 1.5f, 1, {0, 0, 90}),
         true},
        {"crossed capsules touching", Capsule({0, 0, 0}, 0.5f, 2, 0), Capsule({0, 0.99f, 0}, 0.5f, 2, 2), true},
        {"crossed capsules apart", Capsule({0, 0, 0}, 0.5f, 2, 0), Capsule({0, 1.01f, 0}, 0.5f, 2, 2), false},
        {"parallel capsules", Capsule({0, 0, 0}, 0.5f, 1, 1), Capsule({0.99f, 0.5f, 0}, 0.5f, 1, 1), true},
        {"capsules end to end", Capsule({0, 0, 0}, 0.5f, 1, 1), Capsule({0, 3.01f, 0}, 0.5f, 1, 1), false},
        {"boxes face to face", Box({0, 0, 0}, {1, 1, 1}), Box({1.99f, 0, 0}, {1, 1, 1}), true},
        {"boxes apart", Box({0, 0, 0}, {1, 1, 1}), Box({2.01f, 0, 0}, {1, 1, 1}), false},
        {"turned box corner in", Box({0, 0, 0}, {1, 1, 1}), Box({2.35f, 0, 0}, {1, 1, 1}, {0, 45, 0}), true},
        {"turned box corner out", Box({0, 0, 0}, {1, 1, 1}), Box({2.45f, 0, 0}, {1, 1, 1}, {0, 45, 0}), false},
        {"boxes edge by edge, apart", Box({0, 0, 0}, {1, 1, 1}, {0, 0, 45}), Box({2.9f, 0, 0}, {1, 1, 1}, {0, 45, 0}),
         false},
        {"capsule into a box face", Capsule({0, 1.4f, 0}, 0.5f, 1, 0), Box({0, 0, 0}, {1, 1, 1}), true},
        {"capsule above a box", Capsule({0, 1.6f, 0}, 0.5f, 1, 0), Box({0, 0, 0}, {1, 1, 1}), false},
        {"capsule past a box edge", Capsule({1.4f, 1.4f, 0}, 0.5f, 2, 2), Box({0, 0, 0}, {1, 1, 1}), false},
        {"capsule at a box edge", Capsule({1.3f, 1.3f, 0}, 0.5f, 2, 2), Box({0, 0, 0}, {1, 1, 1}), true},
        {"capsule through a turned box", Capsule({0, 0, 0}, 0.1f, 5, 0), Box({3, 0, 0}, {1, 1, 1}, {30, 30, 0}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WorldShape::Overlap(c.a, c.b), c.overlap);
        // Mixed pairs stand in the table in one order, so the swapped call covers the other.
        EXPECT_EQ(WorldShape::Overlap(c.b, c.a), c.overlap) << "the other way round";
        // Sphere pairs list the sphere first, so this covers spheres, boxes and capsules as the
        // shape being asked.
        if (c.a.kind == ColliderShape::Sphere) {
            EXPECT_EQ(c.b.OverlapsSphere(c.a.centre, c.a.radius), c.overlap);
        }
    }
}
