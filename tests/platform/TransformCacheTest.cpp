/*
 * Compares the world poses that transforms report with matrices worked out independently from the
 * local poses. ExpectedWorld does the independent calculation, and ExpectPose holds the matrix,
 * position, rotation and point conversions of a transform against it. Both tests run a table of
 * changes, each in a fresh world: poses are read once, stamps are noted, one change is applied,
 * then poses and stamps are read again. The first table covers changes at different levels of a
 * family, the second a parent that starts out at the origin.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "support/TestWorld.h"

// A transform keeps its world pose once worked out; every change to it, or to any transform
// above it, must show in what it reports next, and in its change stamp.

namespace {

using platform::SceneObject;
using platform::Transform;

// The world matrix from the local poses up the chain, worked out here from scratch.
glm::mat4 ExpectedWorld(const Transform& t) {
    // Climbs from the transform to its root and puts each ancestor's matrix on the left, so a
    // three-level chain ends as grandparent * parent * child. Each local matrix scales first, then
    // rotates, then translates. Only local getters are read, so a stale world pose cannot slip
    // into the expected value.
    glm::mat4 world(1.0f);
    for (const Transform* at = &t; at; at = at->parent()) {
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), at->localPosition()) *
                                glm::mat4_cast(at->localRotation()) * glm::scale(glm::mat4(1.0f), at->localScale());
        world = local * world;
    }
    return world;
}

// Takes the local values as given and checks that the world values agree with them. Whether a
// change wrote the right local values is not decided here; the tests check that separately where
// it matters.
void ExpectPose(const Transform& t, const std::string& who) {
    SCOPED_TRACE(who);
    const glm::mat4 expected = ExpectedWorld(t);
    const glm::mat4 cached = t.LocalToWorld();
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(cached[c][r], expected[c][r], 1e-4f) << "column " << c << " row " << r;
    }
    const glm::vec3 position = t.position();
    // glm indexes by column first, so expected[3] is the translation column, which is where the
    // local origin lands in the world.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(position[i], expected[3][i], 1e-4f);
    // The rotation turns the local axes as the matrix does (less its scale).
    const glm::vec3 forward = glm::normalize(glm::vec3(expected * glm::vec4(0, 0, 1, 0)));
    // This needs uniform scale on all ancestors: an uneven scale above a turned transform would
    // shear its axes away from what a quaternion can give. The tables keep to that, with uneven
    // scales only on a child that has nothing below it.
    const glm::vec3 turned = t.rotation() * glm::vec3(0, 0, 1);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(turned[i], forward[i], 1e-4f);
    // Going out to world space and back must return (1, 2, 3), which is i + 1 for each index. The
    // tolerance is wider because the rounding of two conversions adds up.
    const glm::vec3 roundTrip = t.InverseTransformPoint(t.TransformPoint({1, 2, 3}));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(roundTrip[i], static_cast<float>(i + 1), 1e-3f);
}

TEST(TransformCache, TheWorldPoseFollowsEveryChangeAboveAndAtTheTransform) {
    // Points into objects of one round's TestWorld, so it must not outlive that round.
    struct Family {
        Transform* grandparent;
        Transform* parent;
        Transform* child;
        Transform* sibling;   // the parent's other child
        Transform* stranger;  // another tree
    };
    // The two flags say whether the world matrix must differ in its numbers afterwards, which is
    // not the same as the stamp changing.
    struct Case {
        const char* name;
        std::function<void(Family&)> change;
        bool childMoves;    // its world pose changes
        bool siblingMoves;  // the sibling's does
    };
    // Changes to the parent or grandparent must reach both children, while changes to the child
    // must leave the sibling alone.
    const std::vector<Case> cases = {
        {"child's local position",
         [](Family& f) {
             f.child->SetLocalPosition({4, -1, 2});
         },
         true, false},
        {"child's world position",
         [](Family& f) {
             // Takes a world position, so the local one has to be derived through the turned and
             // scaled ancestors.
             f.child->SetPosition({-3, 5, 1});
         },
         true, false},
        {"child's rotation", [](Family& f) { f.child->SetRotation(glm::angleAxis(0.7f, glm::vec3(1, 0, 0))); }, true,
         false},
        {"child's own turn",
         [](Family& f) {
             f.child->Rotate({0, 30, 0});
         },
         true, false},
        {"child's scale",
         [](Family& f) {
             f.child->SetLocalScale({2, 1, 0.5f});
         },
         true, false},
        {"parent's position",
         [](Family& f) {
             f.parent->SetLocalPosition({0, 7, 0});
         },
         true, true},
        {"parent's rotation",
         [](Family& f) {
             f.parent->SetLocalEulerAngles({10, 80, 0});
         },
         true, true},
        {"grandparent's scale",
         [](Family& f) {
             f.grandparent->SetLocalScale({3, 3, 3});
         },
         true, true},
        {"grandparent's world position",
         [](Family& f) {
             f.grandparent->SetPosition({-9, 0, 4});
         },
         true, true},
        {"grandparent's look-at", [](Family& f) { f.grandparent->LookAt(glm::vec3(5, 1, -8)); }, true, true},
        {"child re-parented keeping its world pose", [](Family& f) { f.child->SetParent(f.stranger, true); }, false,
         false},
        {"child re-parented keeping its local pose", [](Family& f) { f.child->SetParent(f.stranger, false); }, true,
         false},
        {"child moved to the scene's root", [](Family& f) { f.child->SetParent(nullptr, false); }, true, false},
        {"parent re-parented under the stranger", [](Family& f) { f.parent->SetParent(f.stranger, false); }, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TestWorld world;
        SceneObject& grandparent = world.Make("Grandparent");
        SceneObject& parent = world.Make("Parent", &grandparent);
        SceneObject& child = world.Make("Child", &parent);
        SceneObject& sibling = world.Make("Sibling", &parent);
        SceneObject& stranger = world.Make("Stranger");
        Family f{&grandparent.transform(), &parent.transform(), &child.transform(), &sibling.transform(),
                 &stranger.transform()};
        // All five get a local position other than zero, so leaving any link out of a chain would
        // alter the result. The grandparent's scale is uniform, as the rotation check in
        // ExpectPose requires.
        f.grandparent->SetLocalPosition({1, 2, 3});
        f.grandparent->SetLocalEulerAngles({0, 45, 0});
        f.grandparent->SetLocalScale({2, 2, 2});
        f.parent->SetLocalPosition({0, 1, -2});
        f.parent->SetLocalEulerAngles({20, 0, 10});
        f.child->SetLocalPosition({1, 0, 0});
        f.child->SetLocalScale({1, 0.5f, 1});
        f.sibling->SetLocalPosition({-1, 0, 0});
        f.stranger->SetLocalPosition({5, -5, 5});
        f.stranger->SetLocalEulerAngles({0, 0, 60});
        // Every pose worked out once, so the change must invalidate kept ones.
        for (const Transform* t : {f.grandparent, f.parent, f.child, f.sibling, f.stranger}) ExpectPose(*t, "before");
        // Held by value, so the later comparison still sees the matrices from before the change.
        const glm::mat4 childBefore = f.child->LocalToWorld();
        const glm::mat4 siblingBefore = f.sibling->LocalToWorld();
        const std::uint64_t childStamp = f.child->changeStamp();
        const std::uint64_t siblingStamp = f.sibling->changeStamp();
        const std::uint64_t strangerStamp = f.stranger->changeStamp();

        c.change(f);

        // The child is read before its ancestors, so it has to pick up their new poses by itself
        // and cannot lean on an earlier read of the parent.
        ExpectPose(*f.child, "child");
        ExpectPose(*f.sibling, "sibling");
        ExpectPose(*f.parent, "parent");
        ExpectPose(*f.grandparent, "grandparent");
        // This holds in every case, even when the child is re-parented keeping its world pose: the
        // matrix stays the same there, but the stamp still has to change.
        EXPECT_NE(f.child->changeStamp(), childStamp) << "the child's pose was touched";
        // Checked in both directions: a sibling that did not move must keep its stamp, so
        // restamping too widely fails as well.
        EXPECT_EQ(f.sibling->changeStamp() != siblingStamp, c.siblingMoves);
        EXPECT_EQ(f.stranger->changeStamp(), strangerStamp) << "a new child leaves its parent's pose alone";
        // Uses the tolerance of ExpectPose, so rounding in the re-parenting that keeps the world
        // pose does not count as movement.
        auto differs = [](const glm::mat4& a, const glm::mat4& b) {
            for (int col = 0; col < 4; ++col) {
                for (int row = 0; row < 4; ++row) {
                    if (std::abs(a[col][row] - b[col][row]) > 1e-4f) return true;
                }
            }
            return false;
        };
        EXPECT_EQ(differs(f.child->LocalToWorld(), childBefore), c.childMoves);
        EXPECT_EQ(differs(f.sibling->LocalToWorld(), siblingBefore), c.siblingMoves);
        // Read again with nothing changed: the stamps hold still.
        const std::uint64_t settled = f.child->changeStamp();
        ExpectPose(*f.child, "read again");
        EXPECT_EQ(f.child->changeStamp(), settled);
    }
}

// A parent at the origin (as the pools and folders are) lends its children their local pose as
// the world pose; once it moves, or they move under another, that no longer holds.
TEST(TransformCache, ChildrenOfAParentAtTheOriginFollowItOnceItMoves) {
    // Carries no flags, unlike the table above: in every case here both the child and the
    // grandchild must move.
    struct Case {
        const char* name;
        std::function<void(Transform& folder, Transform& child, Transform& other)> change;
    };
    // The first four changes act on the folder and leave the child's local pose alone; the last
    // one moves the child itself.
    const std::vector<Case> cases = {
        {"the folder moves",
         [](Transform& folder, Transform&, Transform&) {
             folder.SetLocalPosition({4, 0, -2});
         }},
        {"the folder turns",
         [](Transform& folder, Transform&, Transform&) {
             folder.SetLocalEulerAngles({0, 90, 0});
         }},
        {"the folder grows",
         [](Transform& folder, Transform&, Transform&) {
             folder.SetLocalScale({2, 2, 2});
         }},
        {"the folder goes under a posed object",
         [](Transform& folder, Transform&, Transform& other) { folder.SetParent(&other, false); }},
        {"the child goes under a posed object keeping its local pose",
         [](Transform&, Transform& child, Transform& other) { child.SetParent(&other, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TestWorld world;
        SceneObject& folder = world.Make("Folder");
        SceneObject& child = world.Make("Child", &folder);
        SceneObject& grandchild = world.Make("Grandchild", &child);
        SceneObject& other = world.Make("Other");
        // Other is both shifted and turned, so an object put under it gets a new position and new
        // axes.
        other.transform().SetLocalPosition({-3, 1, 7});
        other.transform().SetLocalEulerAngles({0, 0, 45});
        // Set in world terms while the folder is at the origin, so the local position is (1, 2, 3)
        // as well.
        child.transform().SetPosition({1, 2, 3});
        child.transform().SetRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
        grandchild.transform().SetLocalPosition({0, 0, 1});
        ExpectPose(child.transform(), "at the origin");
        ExpectPose(grandchild.transform(), "below it, at the origin");
        EXPECT_NEAR(glm::length(child.transform().position() - glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
        const std::uint64_t childStamp = child.transform().changeStamp();
        const std::uint64_t grandchildStamp = grandchild.transform().changeStamp();
        const glm::vec3 before = child.transform().position();

        c.change(folder.transform(), child.transform(), other.transform());

        ExpectPose(child.transform(), "moved");
        ExpectPose(grandchild.transform(), "below it, moved");
        // Guards against a change that moves nothing, which would let the pose checks pass on old
        // values. When the folder grows to twice its size, for example, the child goes from (1, 2,
        // 3) to (2, 4, 6), a move of about 3.74.
        EXPECT_GT(glm::length(child.transform().position() - before), 0.1f);
        EXPECT_NE(child.transform().changeStamp(), childStamp);
        // The grandchild's own local pose was not written, so its new stamp shows that a change
        // travels down more than one level.
        EXPECT_NE(grandchild.transform().changeStamp(), grandchildStamp);
        // Written in world terms under a posed parent, read back the same.
        child.transform().SetPosition({5, -1, 2});
        EXPECT_NEAR(glm::length(child.transform().position() - glm::vec3(5, -1, 2)), 0.0f, 1e-4f);
        // The grandchild was last read before the child was written, so its kept pose must have
        // been dropped by that write.
        ExpectPose(grandchild.transform(), "below it, written");

        // The folder back at the origin: the local pose is the world pose again.
        folder.transform().SetParent(nullptr, false);
        // Position, rotation and scale are all reset because each case disturbed a different part;
        // whichever it was, the folder ends up as the identity.
        folder.transform().SetLocalPosition({0, 0, 0});
        folder.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        folder.transform().SetLocalScale({1, 1, 1});
        // Matters for the case that left the child under Other; in the rest the folder is already
        // its parent. With false the child keeps its local pose, so its world position may jump,
        // and ExpectPose follows the local values.
        child.transform().SetParent(&folder.transform(), false);
        ExpectPose(child.transform(), "back at the origin");
        ExpectPose(grandchild.transform(), "below it, back at the origin");
    }
}

}  // namespace
