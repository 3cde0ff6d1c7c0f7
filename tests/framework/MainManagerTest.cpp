/*
 * Boots the manager scene from files in a temporary content folder and checks the outcome through
 * the log, the loaded scenes and the manager pointers. The order of steps matters: content is
 * written, LoadOrThrow reads it into the live TestWorld, a scene load is requested, and Step runs
 * the frames in which loading and start-up happen. The last test loads content without a scene, to
 * check how an AssetManager table turns keys into sprites, prefabs and materials.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "currency/CurrencyManager.h"
#include "framework/boot/AssetManager.h"
#include "framework/boot/EditorGameSettings.h"
#include "framework/boot/MainManager.h"
#include "framework/boot/ShopManager.h"
#include "framework/events/EventManager.h"
#include "levelflow/GameManager.h"
#include "levelflow/MenuManager.h"
#include "pooling/PoolingManager.h"
#include "services/AudioManager.h"
#include "services/SDKManager.h"
#include "services/SettingsManager.h"
#include "support/BootContent.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;

namespace {

// Gives the position of the first captured line that contains the text. If there is none, the
// result is the number of lines, so a caller detects a miss by comparing with that count.
std::size_t IndexOf(const platform::LogCapture& logs, const std::string& text) {
    const auto& lines = logs.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text.find(text) != std::string::npos) return i;
    }
    return lines.size();
}

}  // namespace

TEST(MainManager, BootingTheManagerSceneInitialisesEveryManagerInOrderThenLoadsTheLevelLoader) {
    testsupport::TempContent content;
    testsupport::WriteBootContent(content);
    testsupport::TestWorld world;
    content.LoadOrThrow();
    world.engine().scenes().LoadSceneAsync("ManagerScene", platform::LoadSceneMode::Single);
    // The load is asynchronous, so frames have to pass before the managers can be looked up.
    world.Step(5);

    MainManager* main = MainManager::Instance();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->IsInitialized());
    ASSERT_NE(main->eventManager, nullptr);
    EXPECT_NE(main->MenuManager(), nullptr) << "found in the loaded scenes";
    EXPECT_TRUE(main->MenuManager()->IsInitialized());
    EXPECT_TRUE(main->GameManager()->IsInitialized());
    EXPECT_NE(world.engine().scenes().GetSceneByName("LevelLoaderScene"), nullptr);

    const std::vector<std::string> order = {"EventManager", "AssetManager",    "CurrencyManager", "MenuManager",
                                            "SDKManager",   "SettingsManager", "PoolingManager",  "AudioManager",
                                            "GameManager",  "LevelLoaderScene"};
    // Starting at 0 and comparing with greater-or-equal lets the first step sit on the very first
    // log line.
    std::size_t previous = 0;
    for (const std::string& step : order) {
        // The level loader is a scene rather than a manager, so its log line says "loading" where
        // the others say "initialising".
        const std::size_t at =
            IndexOf(world.logs(),
                    "MainManager: " + std::string(step == "LevelLoaderScene" ? "loading " : "initialising ") + step);
        // Has to come before the order check: a step without a line gets the line count as its
        // position, which would pass the comparison with previous.
        ASSERT_LT(at, world.logs().Lines().size()) << step << " was never started";
        EXPECT_GE(at, previous) << step << " started out of order";
        previous = at;
    }
    EXPECT_EQ(world.logs().CountLevel(platform::LogLevel::Error), 0u) << world.logs().Text();

    // A second Initialize keeps the bus and its listeners.
    Orbek::Managers::Events::EventManager* bus = main->eventManager.get();
    main->Initialize();
    EXPECT_EQ(main->eventManager.get(), bus);
    // Gives a repeated scene load, had the second Initialize requested one, the frames to show up.
    // The manager scene and the level loader make 2; a repeat would make 3.
    world.Step(3);
    EXPECT_EQ(world.engine().scenes().sceneCount(), 2) << "the level loader scene is loaded once";
}

TEST(MainManager, WithoutEditorSettingsInTheResourcesFolderStartUpStops) {
    testsupport::TempContent content;
    testsupport::WriteBootContent(content);
    // Written after the boot content and before LoadOrThrow, so this version is the one loaded.
    // The file has the expected name but holds a ShopManager, so a lookup by type finds no
    // settings.
    content.Write("resources/Managers/EditorGameSettings.json", R"({"type": "ShopManager"})");
    testsupport::TestWorld world;
    content.LoadOrThrow();
    world.engine().scenes().LoadSceneAsync("ManagerScene");
    world.Step(3);
    MainManager* main = MainManager::Instance();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->IsInitialized());
    // The event manager leads the start-up order, so a null bus shows that start-up stopped before
    // the first manager.
    EXPECT_EQ(main->eventManager, nullptr);
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "no EditorGameSettings"));
}

TEST(AssetTables, KeysResolveMissingOnesYieldNoneAndDuplicatesKeepTheFirst) {
    testsupport::TempContent content;
    content.Write("templates/Counter.json", R"({"root": {"name": "Counter"}})");
    // Gives the duplicate key a different target, so the path of the resolved prefab shows which
    // entry was kept.
    content.Write("templates/Other.json", R"({"root": {"name": "Other"}})");
    content.Write("assets/Red.json", R"({"type": "Material", "fields": {"color": [1, 0, 0, 1]}})");
    content.Write("assets/Table.json", R"({"type": "AssetManager", "fields": {
        "spriteData": [{"key": "VibOn", "value": {"sprite": "ui/VibOn"}}],
        "prefabData": [{"key": "CurrencyUI", "value": {"template": "Counter"}},
                       {"key": "CurrencyUI", "value": {"template": "Other"}}],
        "materialData": [{"key": "Red", "value": {"asset": "Red"}}]}})");
    testsupport::TestWorld world;
    content.LoadOrThrow();
    AssetManager* table = content.library().GetAsset<AssetManager>("Table");
    ASSERT_NE(table, nullptr);
    table->Initialize();
    ASSERT_NE(table->GetSprite("VibOn"), nullptr);
    EXPECT_EQ(table->GetSprite("VibOn")->path(), "ui/VibOn");
    EXPECT_EQ(table->GetSprite("VibOff"), nullptr);
    ASSERT_NE(table->GetPrefab("CurrencyUI"), nullptr);
    EXPECT_EQ(table->GetPrefab("CurrencyUI")->path(), "Counter") << "the first entry wins";
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "duplicate key \"CurrencyUI\" in prefabData"));
    EXPECT_EQ(table->GetMaterial("Red")->color, glm::vec4(1, 0, 0, 1));
    // Each kind of asset has its own lookup: "Red" is a key among the materials, and asking for a
    // texture with it gives null.
    EXPECT_EQ(table->GetTexture2D("Red"), nullptr);
}
