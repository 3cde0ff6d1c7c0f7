/*
 * Pins down how JSON content turns into objects, assets and error reports. Each test writes a
 * small content tree into a temporary folder, loads it and then looks at the result: objects made
 * from a template, the order in which assets are enabled and listed, what a resource folder
 * yields, or the problems collected in the check. Files have to be written before the load. The
 * journals are static and outlive a single test, so they are cleared just before the part being
 * judged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/base/Math.h"
#include "platform/content/Resources.h"
#include "platform/objects/Transform.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/scenes/Template.h"
#include "support/ContentTestTypes.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using contenttest::Params;
using contenttest::Probe;
using platform::SceneObject;
using testsupport::TempContent;
using testsupport::TestWorld;

namespace flags {

// Notes the order in which assets are enabled.
class EnableOrder : public platform::DataAsset {
public:
    // A static inside the function gives all assets of this type the same list, and creates it on
    // first use, so it is there whenever the first asset is enabled.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }
    void OnAssetEnable() override { Journal().push_back(GetName()); }
};

STRONDEL_REGISTER(EnableOrder, "TestEnableOrder", platform::TypeKind::DataAsset);

}  // namespace flags

namespace {

namespace fs = std::filesystem;

std::string Listing(const platform::ContentCheck& check) {
    std::string out;
    for (const auto& p : check.problems()) out += "\n  " + p.Text();
    return out;
}

bool Near(const glm::quat& a, const glm::quat& b) {
    // The dot product is the cosine of half the angle between the two rotations, so the limit of
    // 1e-5 allows a difference of about half a degree.
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;  // q and -q are the same rotation
}

}  // namespace

TEST(ContentFlags, AuthoredObjectDescriptionsComeOutAsDocumented) {
    struct Case {
        const char* what;
        std::string root;  // the template's root object
        std::function<void(SceneObject& root)> expect;
    };
    const std::vector<Case> cases = {
        {"a child authored inactive comes out inactive, and so does everything under it",
         R"({"name": "Root", "children": [
                {"name": "Sleeping", "active": false, "components": [{"type": "TestProbe", "fields": {"label": "s"}}],
                 "children": [{"name": "Under", "components": [{"type": "TestProbe", "fields": {"label": "u"}}]}]},
                {"name": "Awake", "components": [{"type": "TestProbe", "fields": {"label": "a"}}]}]})",
         [](SceneObject& root) {
             EXPECT_TRUE(root.activeInHierarchy());
             SceneObject& sleeping = *root.children()[0];
             EXPECT_FALSE(sleeping.activeSelf());
             EXPECT_FALSE(sleeping.activeInHierarchy());
             EXPECT_TRUE(sleeping.children()[0]->activeSelf()) << "authored active, under an inactive parent";
             EXPECT_FALSE(sleeping.children()[0]->activeInHierarchy());
             EXPECT_TRUE(root.children()[1]->activeInHierarchy());
             // Just the active child's probe may write here. The journal would also show s or u if
             // callbacks ignored an inactive object or an inactive parent.
             EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"a.create", "a.enable"}))
                 << "no callback below the inactive child";
         }},
        {"an object with an id and no name is named by its id",
         R"({"id": "turret", "children": [{"id": "barrel"}, {"id": "muzzle", "name": "Tip"}, {}]})",
         [](SceneObject& root) {
             EXPECT_EQ(root.GetName(), "turret");
             EXPECT_EQ(root.children()[0]->GetName(), "barrel");
             EXPECT_EQ(root.children()[1]->GetName(), "Tip") << "a name wins over the id";
             EXPECT_EQ(root.children()[2]->GetName(), "Object") << "neither: the default name";
         }},
        {"tag and layer default to Untagged and 0; layers go up to 31",
         R"({"children": [{}, {"tag": "Enemy", "layer": 31}]})",
         [](SceneObject& root) {
             EXPECT_EQ(root.tag(), "Untagged");
             EXPECT_EQ(root.layer(), 0);
             EXPECT_EQ(root.children()[1]->tag(), "Enemy");
             EXPECT_EQ(root.children()[1]->layer(), 31);
         }},
        {"a quaternion is read as [x, y, z, w]",
         R"({"transform": {"rotation": [0.18257419, 0.36514837, 0.54772256, 0.73029674]},
             "children": [{"transform": {"rotation": [0, 0.70710678, 0, 0.70710678]}}]})",
         [](SceneObject& root) {
             // The four parts all differ (1, 2, 3 and 4 divided by the square root of 30), so
             // reading w first or mixing up any two would show.
             const glm::quat q = root.transform().localRotation();
             EXPECT_NEAR(q.x, 0.18257419f, 1e-5f);
             EXPECT_NEAR(q.y, 0.36514837f, 1e-5f);
             EXPECT_NEAR(q.z, 0.54772256f, 1e-5f);
             EXPECT_NEAR(q.w, 0.73029674f, 1e-5f);
             const glm::quat quarter = root.children()[0]->transform().localRotation();
             // Rotating +x tells the direction of the turn too: a quarter turn the other way would
             // give z = +1.
             const glm::vec3 turned = quarter * glm::vec3(1, 0, 0);
             EXPECT_NEAR(turned.x, 0.0f, 1e-5f);
             EXPECT_NEAR(turned.z, -1.0f, 1e-5f) << "a quarter turn about +y";
         }},
        {"a quaternion that is not of unit length is normalised", R"({"transform": {"rotation": [0, 2, 0, 2]}})",
         [](SceneObject& root) {
             // The length of [0, 2, 0, 2] is about 2.83, and dividing by it gives 0.7071 for y and
             // w, which is 90 degrees about +y.
             EXPECT_TRUE(
                 Near(root.transform().localRotation(), glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))));
         }},
        {"three numbers are Euler degrees",
         R"({"transform": {"rotation": [10, 20, 30], "position": [1, 2, 3], "scale": [4, 5, 6]}})",
         [](SceneObject& root) {
             // The number of entries selects the reading: four are a quaternion, three are angles
             // in degrees that have to match Math::Euler, including its order of axes.
             EXPECT_TRUE(Near(root.transform().localRotation(), platform::Math::Euler({10, 20, 30})));
             EXPECT_EQ(root.transform().localPosition(), glm::vec3(1, 2, 3));
             EXPECT_EQ(root.transform().localScale(), glm::vec3(4, 5, 6));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        TempContent content;
        content.Write("templates/T.json", R"({"root": )" + c.root + "}");
        platform::ContentLibrary& library = content.Load();
        // Stops before the template is looked up and dereferenced, since a failed load may not
        // have it. This leaves the whole test, so later cases do not run after such a failure.
        ASSERT_TRUE(content.check().ok()) << Listing(content.check());
        // Cleared after the load and right before Instantiate, so the journal holds only what this
        // copy's components write.
        Probe::Journal().clear();
        c.expect(*library.FindTemplate("T")->Instantiate(&world.scene()));
    }
}

TEST(ContentFlags, ALayerOutside0To31IsRefused) {
    for (const char* layer : {"32", "-1", "1000"}) {
        SCOPED_TRACE(layer);
        TestWorld world;
        TempContent content;
        // The first object is sound, so the reported path has to name index 1. That shows the
        // problem is tied to the exact entry in the list and not just to the file.
        content.Write("scenes/Level.json", std::string(R"({"objects": [{"name": "A"}, {"layer": )") + layer + "}]}");
        content.Load();
        const auto& problems = content.check().problems();
        ASSERT_EQ(problems.size(), 1u) << Listing(content.check());
        EXPECT_EQ(problems[0].file, "content/scenes/Level.json");
        EXPECT_EQ(problems[0].jsonPath, "$.objects[1].layer");
        EXPECT_NE(problems[0].message.find("a layer is 0 to 31"), std::string::npos) << problems[0].Text();
    }
}

TEST(ContentFlags, ContentLoadsInPathOrderWhateverOrderTheFilesWereWritten) {
    TestWorld world;
    TempContent content;
    // Written in the reverse of path order, with names whose folder order differs from path order.
    const std::vector<std::string> assetPaths = {
        "zz", "resources/Managers/b", "resources/Managers/a", "m/z", "m/a", "b_", "b/c", "aa", "a/z", "a/b/c", "a.b",
        "a",
    };
    for (const std::string& path : assetPaths) {
        // Paths under resources/ keep that prefix as part of the asset path, while the assets/
        // folder is left out of it: the asset a/b/c is stored in assets/a/b/c.json.
        const std::string file = path.rfind("resources/", 0) == 0 ? path + ".json" : "assets/" + path + ".json";
        content.Write(file, R"({"type": "TestEnableOrder"})");
    }
    for (const char* t : {"z", "k/a", "a"}) content.Write(std::string("templates/") + t + ".json", R"({"root": {}})");
    for (const char* s : {"Z", "b/Middle", "A"})
        content.Write(std::string("scenes/") + s + ".json", R"({"objects": []})");
    // Assets are enabled during the load, so the journal has to be emptied before it, not after.
    flags::EnableOrder::Journal().clear();
    platform::ContentLibrary& library = content.Load();
    ASSERT_TRUE(content.check().ok()) << Listing(content.check());

    std::vector<std::string> sorted = assetPaths;
    // Plain string order compares whole paths character by character. A dot sorts before a slash
    // and a slash before letters, which gives a, a.b, a/b/c, a/z, aa; a walk folder by folder
    // could group them differently.
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> listed;
    for (platform::DataAsset* asset : library.assets()) listed.push_back(library.PathOf(*asset));
    EXPECT_EQ(listed, sorted);
    std::vector<std::string> enabled;
    // The journal has names without folders, so the part after the last slash is expected. With no
    // slash, find_last_of returns npos, npos + 1 wraps to 0 and the whole path is kept, as for zz.
    for (const std::string& path : sorted) enabled.push_back(path.substr(path.find_last_of('/') + 1));
    EXPECT_EQ(flags::EnableOrder::Journal(), enabled) << "each asset is enabled in path order";

    std::vector<std::string> managers;
    for (auto* asset : platform::Resources::LoadAll<flags::EnableOrder>("Managers"))
        managers.push_back(asset->GetName());
    EXPECT_EQ(managers, (std::vector<std::string>{"a", "b"}));
    std::vector<std::string> templates;
    for (platform::Template* t : library.templates()) templates.push_back(t->path());
    EXPECT_EQ(templates, (std::vector<std::string>{"a", "k/a", "z"}));
    // Capitals sort before small letters, so Z comes ahead of b/Middle.
    EXPECT_EQ(library.ScenePaths(), (std::vector<std::string>{"scenes/A", "scenes/Z", "scenes/b/Middle"}));
}

TEST(ContentFlags, AResourcesFolderListsItsOwnAssetsOnly) {
    TestWorld world;
    TempContent content;
    // ManagersX and Manager share their first letters with Managers, to show that a folder matches
    // by whole path segments and not by prefix. Managers/Sub/C does belong to Managers, since the
    // search goes into subfolders.
    for (const char* path : {"Managers/A", "Managers/Sub/C", "ManagersX/B", "Manager/E", "Other/D"}) {
        content.Write(std::string("resources/") + path + ".json", R"({"type": "TestParams"})");
    }
    // The same folder name under assets/ is not a resource, so F must not turn up in the list for
    // Managers.
    content.Write("assets/Managers/F.json", R"({"type": "TestParams"})");
    content.Load();
    ASSERT_TRUE(content.check().ok()) << Listing(content.check());
    auto names = [](const char* folder) {
        std::vector<std::string> out;
        for (Params* p : platform::Resources::LoadAll<Params>(folder)) out.push_back(p->GetName());
        return out;
    };
    EXPECT_EQ(names("Managers"), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(names("Managers/"), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(names("Managers/Sub"), (std::vector<std::string>{"C"}));
    EXPECT_EQ(names("ManagersX"), (std::vector<std::string>{"B"}));
    EXPECT_EQ(names("Manager"), (std::vector<std::string>{"E"}));
    EXPECT_TRUE(names("Manag").empty());
}

TEST(ContentFlags, AFileThatFailedToLoadIsReportedOnceAndReferencesToItAreNot) {
    // In each case something is wrong with the template Broken or the asset BrokenAsset, while an
    // asset and a scene refer to both. The fault has to be reported once, without a further
    // problem for each reference to it. The last case is the contrast: a template with no file at
    // all is missing rather than broken, and there the references are what gets reported.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        void (*make)(const fs::path& root);  // entries that cannot be written as text
        std::string reported;                // the one file reported
        std::string fragment;
    };
    const char* const kUsers[][2] = {
        {"assets/User.json",
         R"({"type": "TestParams", "fields": {"prefab": {"template": "Broken"}, "other": {"asset": "BrokenAsset"}}})"},
        {"scenes/Level.json", R"({"objects": [{"id": "a", "components": [{"type": "TestProbe", "fields": {
            "prefab": {"template": "Broken"}, "params": {"asset": "BrokenAsset"}}}]}]})"},
    };
    // A call on the asset: only a broken asset may stand there (a sound one has no such method).
    const std::pair<std::string, std::string> kCaller = {"templates/Caller.json",
                                                         R"({"root": {"components": [{"type": "TestProbe", "fields": {
            "onClick": [{"target": {"asset": "BrokenAsset"}, "method": "Ping"}]}}]}})"};
    // Takes the list by value, so appending the two referring files changes just this case's copy.
    auto withUsers = [&](std::vector<std::pair<std::string, std::string>> files) {
        for (const auto& user : kUsers) files.emplace_back(user[0], user[1]);
        return files;
    };
    const std::vector<Case> cases = {
        {"a malformed template",
         withUsers(
             {{"templates/Broken.json", "{\"root\": "}, {"assets/BrokenAsset.json", R"({"type": "TestParams"})"}}),
         nullptr, "templates/Broken.json", "malformed JSON"},
        {"a template that cannot be read", withUsers({{"assets/BrokenAsset.json", R"({"type": "TestParams"})"}}),
         [](const fs::path& root) { fs::create_symlink("Broken.json", root / "templates/Broken.json"); },
         "templates/Broken.json", "cannot be read"},
        {"a template whose root is not an object",
         withUsers(
             {{"templates/Broken.json", R"({"root": 5})"}, {"assets/BrokenAsset.json", R"({"type": "TestParams"})"}}),
         nullptr, "templates/Broken.json", "expected an object"},
        {"a malformed asset",
         withUsers({{"templates/Broken.json", R"({"root": {}})"}, {"assets/BrokenAsset.json", "{\"type\": "}, kCaller}),
         nullptr, "assets/BrokenAsset.json", "malformed JSON"},
        {"an asset that cannot be read", withUsers({{"templates/Broken.json", R"({"root": {}})"}, kCaller}),
         [](const fs::path& root) { fs::create_directories(root / "assets/BrokenAsset.json"); },
         "assets/BrokenAsset.json", "a folder"},
        {"an asset of an unknown type",
         withUsers({{"templates/Broken.json", R"({"root": {}})"},
                    {"assets/BrokenAsset.json", R"({"type": "Nope"})"},
                    kCaller}),
         nullptr, "assets/BrokenAsset.json", "unknown type 'Nope'"},
        // Fields that fail to read mark the whole file broken: it is never used half-read.
        {"a template whose parts fail to read",
         withUsers({{"templates/Broken.json", R"({"root": {"components": [{"type": "Nope"}]}})"},
                    {"assets/BrokenAsset.json", R"({"type": "TestParams"})"}}),
         nullptr, "templates/Broken.json", "Nope"},
        {"an asset whose fields fail to read",
         withUsers({{"templates/Broken.json", R"({"root": {}})"},
                    {"assets/BrokenAsset.json", R"({"type": "TestParams", "fields": {"mood": "Furious"}})"}}),
         nullptr, "assets/BrokenAsset.json", "Furious"},
        {"a reference to a template that does not exist is reported",
         withUsers({{"assets/BrokenAsset.json", R"({"type": "TestParams"})"}}), nullptr, "assets/User.json",
         "dangling reference: no template 'Broken'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        TempContent content;
        for (const auto& [file, text] : c.files) content.Write(file, text);
        // The case with an unreadable template writes no file there, and a link cannot be created
        // in a folder that does not exist.
        fs::create_directories(fs::path(content.root()) / "templates");
        // Runs after the texts are written and before the load. One case links Broken.json to
        // itself, so following the link has no end; the other makes a folder where the asset's
        // file would be.
        if (c.make) c.make(content.root());
        platform::ContentLibrary& library = content.Load();
        library.Verify(content.check());
        // Load and Verify both feed the same check. File names are kept with repeats, so a fault
        // reported twice would make the comparison fail.
        std::vector<std::string> files;
        for (const auto& p : content.check().problems()) files.push_back(p.file);
        if (c.reported == "assets/User.json") {
            // The asset and the scene both refer to the missing template.
            EXPECT_EQ(files, (std::vector<std::string>{"content/assets/User.json", "content/scenes/Level.json"}))
                << Listing(content.check());
        } else {
            EXPECT_EQ(files, std::vector<std::string>{"content/" + c.reported}) << Listing(content.check());
        }
        // Guards the index below; the fragment then shows that the file was refused for the
        // intended reason.
        ASSERT_FALSE(content.check().problems().empty());
        EXPECT_NE(content.check().problems()[0].message.find(c.fragment), std::string::npos)
            << content.check().problems()[0].Text();
        // The failed file is marked broken, so what refers to it is not reported again.
        if (c.reported == "templates/Broken.json") {
            EXPECT_TRUE(library.IsBrokenTemplate("Broken"));
        } else if (c.reported == "assets/BrokenAsset.json") {
            EXPECT_TRUE(library.IsBrokenAsset("BrokenAsset"));
        }
    }
}
