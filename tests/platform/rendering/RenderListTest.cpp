/*
 * Builds render lists from small scenes and compares the items with what should be drawn: one item
 * for a renderer that is visible, enabled and on an active object, with its mesh, colour and world
 * matrix. Renderers join a shared listing on their own, so a RenderList needs no registration and
 * reads the scene anew at each Build. Two tests watch storage instead: a rebuild must not
 * reallocate, and renderers that come and go between builds must give their slots back.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/content/ContentLibrary.h"
#include "platform/content/Material.h"
#include "platform/loop/Engine.h"
#include "platform/objects/SceneObject.h"
#include "platform/rendering/MeshRenderer.h"
#include "platform/rendering/RenderList.h"
#include "platform/rendering/internal/MeshRenderers.h"
#include "platform/scenes/Template.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using platform::Material;
using platform::MeshRenderer;
using platform::PrimitiveMesh;
using platform::RenderList;
using platform::SceneObject;
using testsupport::TempContent;
using testsupport::TestWorld;

namespace {

// The colour is the renderer's own and counts only while no material is set.
MeshRenderer& Shape(TestWorld& world, const char* name, PrimitiveMesh mesh, glm::vec4 color) {
    MeshRenderer& r = world.MakeWith<MeshRenderer>(name);
    r.mesh = mesh;
    r.color = color;
    return r;
}

}  // namespace

TEST(RenderList, ListsVisibleRenderersOnActiveObjectsWithTheirWorldMatrixAndColour) {
    TestWorld world;
    MeshRenderer& box = Shape(world, "Box", PrimitiveMesh::Box, {1, 0, 0, 1});
    box.transform().SetPosition({1, 2, 3});
    SceneObject& parent = world.Make("Parent");
    parent.transform().SetPosition({10, 0, 0});
    MeshRenderer& sphere = Shape(world, "Sphere", PrimitiveMesh::Sphere, {0, 1, 0, 1});
    // With false the local values are kept rather than the world place, so the local (0, 5, 0) set
    // next adds to the parent's (10, 0, 0) and the item must lie at (10, 5, 0).
    sphere.transform().SetParent(&parent.transform(), false);
    sphere.transform().SetLocalPosition({0, 5, 0});

    RenderList list;
    list.Build();
    ASSERT_EQ(list.items().size(), 2u);
    EXPECT_EQ(list.items()[0].renderer, box.Id());
    EXPECT_EQ(list.items()[0].mesh, PrimitiveMesh::Box);
    EXPECT_EQ(list.items()[0].color, glm::vec4(1, 0, 0, 1));
    // Column 3 of a glm matrix holds the translation. The indices also rely on items coming in the
    // order the renderers were made.
    EXPECT_EQ(glm::vec3(list.items()[0].localToWorld[3]), glm::vec3(1, 2, 3));
    EXPECT_EQ(list.items()[1].mesh, PrimitiveMesh::Sphere);
    EXPECT_EQ(glm::vec3(list.items()[1].localToWorld[3]), glm::vec3(10, 5, 0));
}

TEST(RenderList, LeavesOutHiddenDisabledInactiveAndDestroyedRenderers) {
    TestWorld world;
    MeshRenderer& hidden = Shape(world, "Hidden", PrimitiveMesh::Box, {1, 1, 1, 1});
    MeshRenderer& disabled = Shape(world, "Disabled", PrimitiveMesh::Box, {1, 1, 1, 1});
    MeshRenderer& inactive = Shape(world, "Inactive", PrimitiveMesh::Box, {1, 1, 1, 1});
    MeshRenderer& destroyed = Shape(world, "Destroyed", PrimitiveMesh::Box, {1, 1, 1, 1});
    MeshRenderer& shown = Shape(world, "Shown", PrimitiveMesh::Plane, {1, 1, 1, 1});
    hidden.SetVisible(false);
    disabled.SetEnabled(false);
    inactive.gameObject().SetActive(false);
    world.engine().Destroy(destroyed.gameObject());
    // Lets the requested destruction take effect before the list is built.
    world.Step();

    RenderList list;
    list.Build();
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].renderer, shown.Id());
    // A hidden renderer stays listed; one turned off leaves the list.
    EXPECT_EQ(RenderList::ListedCount(), 2u);

    hidden.SetVisible(true);
    disabled.SetEnabled(true);
    inactive.gameObject().SetActive(true);
    // Three brought back plus the shown one, with no call on the list besides Build.
    list.Build();
    EXPECT_EQ(list.items().size(), 4u);
}

TEST(RenderList, TheMaterialsBaseColourWinsOverTheRenderersOwn) {
    TestWorld world;
    Material red;
    red.color = {1, 0, 0, 1};
    MeshRenderer& r = Shape(world, "Box", PrimitiveMesh::Box, {0, 0, 1, 1});
    EXPECT_EQ(r.DrawColor(), glm::vec4(0, 0, 1, 1));
    r.SetMaterial(platform::Handle<Material>(&red));
    RenderList list;
    list.Build();
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].color, glm::vec4(1, 0, 0, 1));
}

TEST(RenderList, ARebuildOfASteadySceneKeepsItsStorage) {
    TestWorld world;
    for (int i = 0; i < 50; ++i) Shape(world, "Shape", PrimitiveMesh::Capsule, {1, 1, 1, 1});
    RenderList list;
    list.Build();
    const auto* storage = list.items().data();
    const std::size_t capacity = list.items().capacity();
    // The same address and capacity after a second Build mean the items were rewritten in place,
    // without an allocation for the new list.
    list.Build();
    EXPECT_EQ(list.items().data(), storage);
    EXPECT_EQ(list.items().capacity(), capacity);
    EXPECT_EQ(list.items().size(), 50u);
}

TEST(RenderList, AnAuthoredShapeLoadsWithItsMeshMaterialAndVisibility) {
    TestWorld world;
    TempContent content;
    content.Write("assets/materials/Enemy.json", R"({"type": "Material", "fields": {"color": [0.9, 0.2, 0.1, 1]}})");
    content.Write("templates/Enemy.json", R"({"root": {"components": [
        {"type": "MeshRenderer", "fields": {"mesh": "Capsule", "material": {"asset": "materials/Enemy"}}}],
      "children": [{"components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "visible": false}}]}]}})");
    // An unknown mesh name gives one problem and leaves the Enemy template usable; the count of 1
    // also shows that Enemy raised none.
    content.Write("templates/Broken.json",
                  R"({"root": {"components": [{"type": "MeshRenderer", "fields": {"mesh": "Teapot"}}]}})");
    platform::ContentLibrary& library = content.Load();
    library.Verify(content.check());
    ASSERT_EQ(content.check().problems().size(), 1u);
    EXPECT_NE(content.check().problems().front().Text().find("Teapot"), std::string::npos)
        << content.check().problems().front().Text();

    SceneObject& enemy = *library.FindTemplate("Enemy")->Instantiate();
    enemy.transform().SetPosition({0, 0, 4});
    RenderList list;
    list.Build();
    // The child sphere is authored invisible, so just the root's capsule is listed, in the
    // material's colour.
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].mesh, PrimitiveMesh::Capsule);
    EXPECT_EQ(list.items()[0].color, glm::vec4(0.9f, 0.2f, 0.1f, 1.0f));
    EXPECT_EQ(glm::vec3(list.items()[0].localToWorld[3]), glm::vec3(0, 0, 4));
}

// A headless run never builds the render list: the renderers its levels make and destroy must not
// pile up in it.
TEST(RenderList, RenderersMadeAndDestroyedWithoutADrawLeaveNoTrailInTheList) {
    TestWorld world;
    MeshRenderer& kept = Shape(world, "Kept", PrimitiveMesh::Box, {1, 1, 1, 1});
    for (int level = 0; level < 200; ++level) {
        for (int i = 0; i < 50; ++i) {
            SceneObject& object = Shape(world, "Passing", PrimitiveMesh::Box, {1, 1, 1, 1}).gameObject();
            // Destroyed with no Build in between, so the slots must be freed without a draw's
            // help.
            world.engine().Destroy(object);
        }
        world.Step();
    }
    EXPECT_EQ(platform::MeshRenderers::Live().size(), 1u);
    // At most 51 are alive at a time, the kept one and a round's 50. Reused slots stay near that
    // number, with room in the limit for growth; a slot for each renderer made would give 10,001.
    EXPECT_LE(platform::MeshRenderers::Live().slots(), 128u) << "10,000 renderers came and went";
    RenderList list;
    list.Build();
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].renderer, kept.Id());
}
