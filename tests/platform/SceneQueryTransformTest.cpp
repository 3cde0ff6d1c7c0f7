/*
 * Exercises name and tag lookups, scene membership under re-parenting, and the arithmetic that
 * turns local poses into world poses. Each test builds its objects in a fresh TestWorld, changes
 * them through SceneObject, Transform or SceneManager, and reads the outcome back through the same
 * public calls. Rotations go through SameRotation and vectors through ExpectNear, so float
 * rounding does not decide a result. The last test instantiates a template from temporary content,
 * which has to be written before Load is called.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/base/Math.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/SceneManager.h"
#include "platform/scenes/Template.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using platform::Handle;
using platform::SceneObject;
using testsupport::TempContent;
using testsupport::TestWorld;

namespace {

// Two rotations are the same when their quaternions are equal up to sign.
::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negation have a dot of -1 yet mean the same turn, hence the absolute
    // value. |dot| is the cosine of half the angle between the two, so the bound of 1 - 1e-5
    // admits a difference of about half a degree.
    const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    if (d > 1.0f - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ (|dot| = " << d << ")";
}

// Each axis is checked on its own, so a failure names the axis that is off and the others are
// still compared.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

}  // namespace

TEST(SceneQueries, FindAndFindWithTagSkipInactiveObjects) {
    enum class Hidden { Self, ByParent };
    for (Hidden hidden : {Hidden::Self, Hidden::ByParent}) {
        SCOPED_TRACE(hidden == Hidden::Self ? "inactive itself" : "under an inactive parent");
        // A new world for each pass, so the Target and Enemy objects of the first pass cannot
        // answer the lookups of the second.
        TestWorld world;
        auto& scenes = world.engine().scenes();
        // The inactive one comes first in the scene, so a lookup that does not skip it finds it.
        SceneObject& holder = world.Make("Holder");
        SceneObject& asleep = world.Make("Target", &holder);
        asleep.SetTag("Enemy");
        if (hidden == Hidden::Self) {
            asleep.SetActive(false);
        } else {
            holder.SetActive(false);
        }
        EXPECT_EQ(scenes.Find("Target"), nullptr);
        EXPECT_EQ(scenes.FindWithTag("Enemy"), nullptr);
        EXPECT_TRUE(scenes.FindGameObjectsWithTag("Enemy").empty());

        SceneObject& awake = world.Make("Target");
        awake.SetTag("Enemy");
        EXPECT_EQ(scenes.Find("Target"), &awake);
        EXPECT_EQ(scenes.FindWithTag("Enemy"), &awake);
        EXPECT_EQ(scenes.FindGameObjectsWithTag("Enemy"), (std::vector<SceneObject*>{&awake}));

        // Woken again, it is found again, ahead of the other.
        asleep.SetActive(true);
        // Both flags are set whichever one was cleared: in the first pass holder was active all
        // along, in the second asleep was, and the redundant call must do no harm.
        holder.SetActive(true);
        EXPECT_EQ(scenes.Find("Target"), &asleep);
        EXPECT_EQ(scenes.FindWithTag("Enemy"), &asleep);
        EXPECT_EQ(scenes.FindGameObjectsWithTag("Enemy").size(), 2u);
    }
}

TEST(SceneQueries, AnObjectReParentedUnderAnotherScenesObjectMovesToThatScene) {
    TestWorld world;
    auto& scenes = world.engine().scenes();
    platform::Scene& other = scenes.CreateScene("scenes/Other");
    SceneObject& anchor = SceneObject::Create("Anchor", &other);
    SceneObject& mover = world.Make("Mover");
    SceneObject& rider = world.Make("Rider", &mover);
    // Rider hangs below Mover, so the pair counts as one root. That is why the count drops by one,
    // not two, when Mover leaves.
    const std::size_t rootsBefore = world.scene().rootCount();

    mover.transform().SetParent(&anchor.transform());
    EXPECT_EQ(mover.scene(), &other);
    EXPECT_EQ(rider.scene(), &other) << "its children come along";
    EXPECT_EQ(world.scene().rootCount(), rootsBefore - 1);

    // Back to the root: of the scene it is in now.
    mover.transform().SetParent(nullptr);
    EXPECT_EQ(mover.scene(), &other);
    // The two roots are Anchor and Mover; Rider is still Mover's child and is not counted.
    EXPECT_EQ(other.rootCount(), 2u);

    // It goes when that scene goes.
    Handle<SceneObject> moved(mover);
    Handle<SceneObject> riding(rider);
    // Unloading destroys the objects, so mover and rider must not be used past this call. The
    // handles can still be asked, and turn false.
    EXPECT_TRUE(scenes.UnloadSceneImmediate("scenes/Other"));
    EXPECT_FALSE(moved);
    EXPECT_FALSE(riding);
    EXPECT_EQ(world.scene().rootCount(), rootsBefore - 1);
}

TEST(Transforms, AChildsWorldRotationComposesParentTimesLocal) {
    TestWorld world;
    SceneObject& parent = world.Make("Parent");
    SceneObject& child = world.Make("Child", &parent);
    SceneObject& grandchild = world.Make("Grandchild", &child);
    const glm::quat p = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const glm::quat c = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    const glm::quat g = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    ASSERT_FALSE(SameRotation(p * c, c * p)) << "the order must matter for this test to mean anything";
    parent.transform().SetLocalRotation(p);
    child.transform().SetLocalRotation(c);
    grandchild.transform().SetLocalRotation(g);

    EXPECT_TRUE(SameRotation(child.transform().rotation(), p * c));
    EXPECT_TRUE(SameRotation(grandchild.transform().rotation(), p * c * g));
    // Forward of the child: pitched down by its own rotation, then turned by the parent's.
    ExpectNear(child.transform().forward(), p * (c * glm::vec3(0, 0, 1)));
    // Traced by hand: c turns +Z about X into -Y, and p turns about Y, which leaves that axis
    // where it is. For up, c takes +Y to +Z and p takes +Z to +X.
    ExpectNear(child.transform().forward(), glm::vec3(0, -1, 0));
    ExpectNear(child.transform().up(), glm::vec3(1, 0, 0));

    // Setting the world rotation stores parent⁻¹ × world as the local one.
    child.transform().SetRotation(glm::quat(1, 0, 0, 0));
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity. A world identity under p needs the
    // local rotation inverse(p), a turn of -90 degrees about Y.
    EXPECT_TRUE(SameRotation(child.transform().localRotation(), glm::inverse(p)));
    EXPECT_TRUE(SameRotation(child.transform().rotation(), glm::quat(1, 0, 0, 0)));
}

TEST(Transforms, InstantiatingUnderAScaledParentKeepsTheWorldScaleWhenAsked) {
    TestWorld world;
    TempContent content;
    content.Write("templates/Crate.json", R"({"root": {"name": "Crate",
        "transform": {"position": [1, 0, 0], "scale": [3, 3, 3]},
        "children": [{"name": "Lid", "transform": {"position": [0, 1, 0]}}]}})");
    platform::ContentLibrary& library = content.Load();
    platform::Template* crate = library.FindTemplate("Crate");
    ASSERT_TRUE(crate);
    SceneObject& parent = world.Make("Shelf");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});

    // With true the authored pose is taken as a world pose. The local scale becomes 3 / 2 = 1.5 to
    // make up for the shelf's 2, and the crate stands at x = 1 although the shelf is at x = 10.
    SceneObject& kept = *crate->Instantiate(parent.transform(), true);
    EXPECT_EQ(kept.parent(), &parent);
    ExpectNear(kept.transform().lossyScale(), glm::vec3(3, 3, 3));
    ExpectNear(kept.transform().localScale(), glm::vec3(1.5f, 1.5f, 1.5f));
    ExpectNear(kept.transform().position(), glm::vec3(1, 0, 0));
    ExpectNear(kept.children()[0]->transform().lossyScale(), glm::vec3(3, 3, 3));
    // The lid's offset of 1 is in the crate's space, and the crate's world scale of 3 stretches it
    // to 3.
    ExpectNear(kept.children()[0]->transform().position(), glm::vec3(1, 3, 0));

    // With false the authored pose is local to the shelf: the world scale is 2 * 3 = 6 and x is 10
    // + 2 * 1 = 12.
    SceneObject& local = *crate->Instantiate(parent.transform(), false);
    ExpectNear(local.transform().localScale(), glm::vec3(3, 3, 3));
    ExpectNear(local.transform().lossyScale(), glm::vec3(6, 6, 6));
    ExpectNear(local.transform().position(), glm::vec3(12, 0, 0));
}
