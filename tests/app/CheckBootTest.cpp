/*
 * Holds `check` to the verdict of a real start: content that cannot boot must fail the check, and
 * content that boots must pass it. Two of the tests launch the strondel binary, while the one with
 * the spawning template calls CheckCommand inside the test process. Each test copies the shipped
 * content over a temporary folder and edits that copy, so the source tree stays as it is.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/CheckCommand.h"
#include "app/CommandLine.h"
#include "support/StrondelProcess.h"
#include "support/TempContent.h"

namespace {

namespace fs = std::filesystem;

using testsupport::Lines;
using testsupport::Outcome;
using testsupport::ReadFile;
using testsupport::Strondel;

// The headless run booted: it ran to its end and logged no error on the way.
bool RunBooted(const Outcome& run) { return run.exitCode == 0 && run.out.find("\"errors\":0") != std::string::npos; }

}  // namespace

// Each case spoils one thing the boot needs, then runs both commands on the same folder. Comparing
// them with one `boots` flag keeps the check from being stricter or laxer than the run.
TEST(CheckBoot, CheckFailsExactlyWhenTheHeadlessRunCouldNotBoot) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& content)> edit;
        std::string contentArgument;  // relative to the copy's content folder
        bool boots;
        std::string problem;  // a fragment of check's output when it does not
    };
    const std::vector<Case> cases = {
        {"the shipped content", nullptr, "", true, ""},
        {"an empty folder",
         [](const fs::path& content) {
             // remove_all deletes the folder itself too. It is made again so that the case is an
             // empty folder and not a missing one.
             fs::remove_all(content);
             fs::create_directories(content);
         },
         "", false, "EmptyScene"},
        {"the assets folder given as the content folder", nullptr, "/assets", false, "EmptyScene"},
        {"no boot scene", [](const fs::path& content) { fs::remove(content / "scenes/EmptyScene.json"); }, "", false,
         "content/scenes/EmptyScene.json: missing"},
        {"no manager scene", [](const fs::path& content) { fs::remove(content / "scenes/ManagerScene.json"); }, "",
         false, "ManagerScene"},
        {"no editor settings in the resources folder",
         [](const fs::path& content) { fs::remove_all(content / "resources"); }, "", false, "EditorGameSettings"},
        {"no level loader scene", [](const fs::path& content) { fs::remove(content / "scenes/LevelLoaderScene.json"); },
         "", false, "LevelLoaderScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempContent copy;
        // fs::copy without an overwrite option fails on a file that already exists, so the target
        // is cleared first.
        fs::remove_all(copy.root());
        fs::copy(fs::path(STRONDEL_SOURCE_DIR) / "content", copy.root(), fs::copy_options::recursive);
        // A null edit makes an empty std::function, which tests false and leaves the copy as
        // shipped.
        if (c.edit) c.edit(copy.root());
        const std::string dir = copy.root() + c.contentArgument;
        const Outcome run = Strondel("run --headless --seconds 3 --prefs :memory: --content " + dir, copy.base());
        const Outcome check = Strondel("check --content " + dir, copy.base());
        EXPECT_EQ(RunBooted(run), c.boots) << run.out << run.err;
        EXPECT_EQ(check.exitCode, c.boots ? 0 : 2) << check.out << check.err;
        if (!c.boots) {
            EXPECT_NE(check.out.find(c.problem), std::string::npos) << check.out;
            // rfind with position 0 matches at the start of the line alone. For the "/assets" case
            // each line must therefore begin with the full path ending in "/assets/".
            for (const std::string& line : Lines(check.out)) {
                // Named from the folder as it was given, not from its last part.
                EXPECT_EQ(line.rfind(dir + "/", 0), 0u) << "names a file: " << line;
            }
            EXPECT_EQ(Lines(check.err).size(), 1u) << "only the count on stderr: " << check.err;
        }
    }
}

// Echo's own spawner names Echo, so every instance asks for another. The check has to stop this at
// a depth limit and report it as a failed boot instead of recursing without end.
TEST(CheckBoot, ATemplateThatInstantiatesItselfDuringTheBootFailsTheCheck) {
    testsupport::TempContent content;
    fs::remove_all(content.root());
    fs::copy(fs::path(STRONDEL_SOURCE_DIR) / "content", content.root(), fs::copy_options::recursive);
    content.Write("templates/Echo.json", R"({"root": {"name": "Echo", "components": [
        {"type": "TestSpawner", "fields": {"prefab": {"template": "Echo"}}}]}})");
    // One more object in the level loader's scene, which the boot loads.
    std::string loader = ReadFile(fs::path(content.root()) / "scenes/LevelLoaderScene.json");
    // The first '[' in the file is taken for the start of the objects array. The inserted object
    // ends in a comma, so the array must already hold at least one object for the JSON to stay
    // valid.
    const auto objects = loader.find('[');
    ASSERT_NE(objects, std::string::npos);
    loader.insert(objects + 1, R"({"name": "Spawner", "components": [
        {"type": "TestSpawner", "fields": {"prefab": {"template": "Echo"}}}]},)");
    content.Write("scenes/LevelLoaderScene.json", loader);
    const app::CommandLine::Options options = app::CommandLine::Parse({"check", "--content", content.root()});
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(app::CheckCommand::Run(options, out, err), 2) << out.str() << err.str();
    // The error is filed under the boot scene, although the edit was made in
    // LevelLoaderScene.json.
    EXPECT_NE(out.str().find("content/scenes/EmptyScene.json: booting it logs an error"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("template Echo"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("deeper than"), std::string::npos) << out.str();

    // Without the runaway template the same content boots and passes.
    content.Write("templates/Echo.json", R"({"root": {"name": "Echo"}})");
    // The spawner stays in the loader scene and still names Echo; only the template has lost its
    // component. This shows that the repetition was the fault, not the spawner.
    std::ostringstream out2;
    std::ostringstream err2;
    EXPECT_EQ(app::CheckCommand::Run(options, out2, err2), 0) << out2.str() << err2.str();
}

TEST(CheckBoot, CheckingAScenesObjectsTakesTimeInProportionToTheirNumber) {
    // 200,000 objects in one scene, and 100,000 that share one id: seconds, not minutes.
    struct Case {
        const char* what;
        std::string object;
        int count;
        // Expected problem lines. With 100,000 objects sharing one id the first is accepted and
        // the other 99,999 are reported.
        int problems;
    };
    // The nested case writes three objects per entry, so 70,000 entries make 210,000 objects,
    // about as many as the first case.
    const std::vector<Case> cases = {
        {"distinct objects with a component", R"({"name": "O", "components": [{"type": "SDKManager"}]})", 200000, 0},
        {"objects under objects", R"({"name": "P", "children": [{"name": "C", "children": [{"name": "D"}]}]})", 70000,
         0},
        {"objects sharing one id", R"({"id": "same"})", 100000, 99999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempContent copy;
        fs::remove_all(copy.root());
        fs::copy(fs::path(STRONDEL_SOURCE_DIR) / "content", copy.root(), fs::copy_options::recursive);
        {
            // The stream lives in its own block so that it is flushed and closed before the check
            // reads the file.
            std::ofstream scene(fs::path(copy.root()) / "scenes/Big.json");
            scene << R"({"objects": [)";
            for (int i = 0; i < c.count; ++i) scene << (i ? "," : "") << c.object;
            scene << "]}";
        }
        const auto start = std::chrono::steady_clock::now();
        const Outcome check = Strondel("check --content " + copy.root(), copy.base());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(check.exitCode, c.problems ? 2 : 0) << check.err;
        // A check without problems still prints one line, its summary, so zero problems means one
        // line and not none.
        EXPECT_EQ(Lines(check.out).size(), static_cast<std::size_t>(c.problems ? c.problems : 1));
        EXPECT_LT(seconds, 60.0) << "the check grows faster than the content";
    }
}
