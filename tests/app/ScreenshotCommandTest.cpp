/*
 * Runs the game as a separate process with its screenshot command, reads the PNG it wrote and
 * checks single pixels of it. One test plants objects of known colour in a temporary copy of the
 * content, another shoots the shipped level at two moments, and a third checks that wrong
 * arguments are refused. The picture tests are skipped when the process reports that it has no GL
 * context, so that case has to be told apart before any pixel is read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/PngFile.h"
#include "support/StrondelProcess.h"
#include "support/TempContent.h"

using testsupport::Outcome;
using testsupport::Strondel;

namespace {

// The shipped game, whose first level also shows a red box in front of the main camera, a blue
// panel in the bottom-left corner and a white title across the top.
void WriteShowContent(testsupport::TempContent& content) {
    // The level is edited in a copy, so the shipped content stays as it is.
    std::filesystem::copy(std::string(STRONDEL_SOURCE_DIR) + "/content", content.root(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::string level = testsupport::ReadFile(content.root() + "/scenes/Level01.json");
    const std::string objects = "\"objects\": [";
    // This is a plain text search, so it depends on the exact spacing of "objects": [ in the file.
    // The new objects go in front of the existing ones, and their text ends in a comma because
    // another object has to follow.
    const std::size_t at = level.find(objects);
    // A failed ASSERT leaves only this helper, not the test that called it. The caller wraps the
    // call in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_NE(at, std::string::npos);
    level.insert(at + objects.size(), R"(
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -6]},
         "components": [{"type": "Camera", "fields": {"backgroundColor": [0, 0, 0, 1]}}]},
        {"name": "Box", "transform": {"scale": [2, 2, 2]},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "color": [1, 0, 0, 1]}}]},
        {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
          {"name": "Panel", "components": [
            {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                          "anchoredPosition": [0, 0], "sizeDelta": [200, 100]}},
            {"type": "UiImage", "fields": {"color": [0, 0, 1, 1]}}]},
          {"name": "Title", "components": [
            {"type": "UiRect", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                          "anchoredPosition": [0, -20], "sizeDelta": [0, 80]}},
            {"type": "UiText", "fields": {"text": "STRONDEL", "fontSize": 64, "color": [1, 1, 1, 1],
                                          "alignment": "MiddleCenter"}}]}]},)");
    content.Write("scenes/Level01.json", level);
    // The shipped main camera follows the level's virtual cameras; this picture is taken from the
    // still camera above instead.
    std::string manager = testsupport::ReadFile(content.root() + "/scenes/ManagerScene.json");
    const std::string tag = "\"tag\": \"MainCamera\"";
    const std::size_t tagAt = manager.find(tag);
    ASSERT_NE(tagAt, std::string::npos);
    manager.replace(tagAt, tag.size(), "\"tag\": \"Untagged\"");
    content.Write("scenes/ManagerScene.json", manager);
}

// An image with four bytes per pixel, in rows without gaps. At does not check its arguments, so
// the tests assert the size first, and the pointer it returns is good only while the picture
// lives.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // From the top-left corner, as the file stores it.
    const std::uint8_t* At(int x, int y) const {
        // For a width of 1280, At(100, 670) is pixel 670 * 1280 + 100 = 857700, which starts at
        // byte 3430800. The casts make the product a size_t before it can overflow an int.
        return rgba.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
};

}  // namespace

TEST(ScreenshotCommand, WritesTheLastFrameOfTheBootedGameAsPng) {
    testsupport::TempContent content;
    ASSERT_NO_FATAL_FAILURE(WriteShowContent(content));
    const std::string png = content.base() + "/shot.png";
    const Outcome run = Strondel(
        "screenshot --out " + png + " --seconds 3 --prefs :memory: --log-level off --content " + content.root(),
        content.base());
    // Only exit code 1 together with this message counts as a skip. Any other failure goes on to
    // the assertion below and fails the test.
    if (run.exitCode == 1 && run.err.find("no GL context") != std::string::npos) GTEST_SKIP() << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find("\"width\":1280"), std::string::npos) << run.out;

    Picture picture;
    ASSERT_TRUE(app::PngFile::Read(png, picture.width, picture.height, picture.rgba));
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    const std::uint8_t* centre = picture.At(640, 360);
    // The box is pure red in the level, but the limits are loose so that shading may darken it.
    EXPECT_GT(centre[0], 60);
    EXPECT_LT(centre[1], 30);
    // Rows count from the top, while the panel sits at the bottom: 720 - 50 is 50 pixels above the
    // lower edge, the middle of a panel 200 wide and 100 high. Its colour is expected exactly,
    // unlike the box's.
    const std::uint8_t* panel = picture.At(100, 720 - 50);
    EXPECT_EQ(panel[0], 0);
    EXPECT_EQ(panel[2], 255);
    const std::uint8_t* corner = picture.At(1270, 700);
    // The channels cannot be negative, so a sum of 0 means that all three are 0: the camera's
    // black background.
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);
    // Somewhere along the title's band there is white text on the black background.
    int white = 0;
    // The title starts 20 below the top edge and is 80 high, which gives rows 20 to 99. Red and
    // blue must both be bright, so neither the red box nor the blue panel can count as white.
    for (int y = 20; y < 100; ++y) {
        for (int x = 0; x < 1280; ++x) white += picture.At(x, y)[0] > 200 && picture.At(x, y)[2] > 200 ? 1 : 0;
    }
    EXPECT_GT(white, 100);
}

TEST(ScreenshotCommand, NeedsAnOutFileAndRefusesOneElsewhere) {
    testsupport::TempContent scratch;
    const Outcome missing = Strondel("screenshot --seconds 1 --prefs :memory:", scratch.base());
    // A wrong command line exits with 2, apart from the 1 that goes with a missing GL context.
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("screenshot needs --out"), std::string::npos) << missing.err;
    const Outcome elsewhere = Strondel("run --headless --out x.png --prefs :memory:", scratch.base());
    EXPECT_EQ(elsewhere.exitCode, 2);
    EXPECT_NE(elsewhere.err.find("--out is for"), std::string::npos) << elsewhere.err;
}

namespace {

// Each call starts a new run of the game, and the seconds are part of the file name so that two
// shots in one folder do not overwrite each other. When skipped is set, the returned picture is
// empty and must not be read.
Picture Shoot(const std::string& seconds, testsupport::TempContent& scratch, bool& skipped) {
    const std::string png = scratch.base() + "/shipped-" + seconds + ".png";
    const Outcome run = Strondel(
        "screenshot --out " + png + " --seconds " + seconds + " --prefs :memory: --log-level off", scratch.base());
    Picture picture;
    skipped = run.exitCode == 1 && run.err.find("no GL context") != std::string::npos;
    if (skipped) return picture;
    // EXPECT is used because the ASSERT macros return without a value and cannot be used in a
    // function that returns a Picture. The callers assert the width before they touch a pixel.
    EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_TRUE(app::PngFile::Read(png, picture.width, picture.height, picture.rgba));
    return picture;
}

// True when the channel beats both others by more than 25. The remainder wraps the index, so
// channel 2 is compared with 0 and 1: for (40, 60, 90) blue wins, since 90 is above 65 and 85.
bool Dominant(const std::uint8_t* p, int channel) {
    const int c = p[channel];
    return c > p[(channel + 1) % 3] + 25 && c > p[(channel + 2) % 3] + 25;
}

}  // namespace

// The shipped first level as a player sees it: the gameplay camera keeps the blue player in the
// middle of the green ground under the game panel; once the enemies have killed the idle player,
// the fail panel's red button is up.
TEST(ScreenshotCommand, TheShippedLevelShowsThePlayerOnTheGroundAndThenTheFailPanel) {
    testsupport::TempContent scratch;
    bool skipped = false;
    const Picture playing = Shoot("4", scratch, skipped);
    if (skipped) GTEST_SKIP() << "no GL context";
    ASSERT_EQ(playing.width, 1280);
    EXPECT_TRUE(Dominant(playing.At(640, 345), 2)) << "the player's blue at the centre";
    EXPECT_TRUE(Dominant(playing.At(640, 650), 1)) << "the ground's green below it";
    const std::uint8_t* restart = playing.At(100, 55);
    // A sum below 240 means less than 80 per channel on average.
    EXPECT_LT(restart[0] + restart[1] + restart[2], 240) << "the game panel's dark restart button";

    // This is a fresh game that plays for 18 seconds from its start, not the first run carried on.
    const Picture failed = Shoot("18", scratch, skipped);
    ASSERT_EQ(failed.width, 1280);
    EXPECT_TRUE(Dominant(failed.At(640, 450), 0)) << "the fail panel's red button";
}
