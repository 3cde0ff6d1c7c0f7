/*
 * Loads a preferences asset from temporary JSON and checks how its records and the world's key
 * store stay in step. Initialize settles each record against the store, after which the getters
 * and setters find records by the name behind an id.
 */
#include <gtest/gtest.h>

#include "persistence/PlayerPrefsManager.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using Orbek::Managers::PlayerPrefsManager;

namespace {

struct Front {
    testsupport::TempContent content;
    std::unique_ptr<testsupport::TestWorld> world;
    PlayerPrefsManager* prefs = nullptr;
    Front() {
        // The name int1 appears twice with defaults 3 and 9, to show which record counts.
        content.Write("assets/Prefs.json", R"({"type": "PlayerPrefsManager", "fields": {
            "StringPrefs": [{"PrefName": "string1", "DefaultValue": "hello"}],
            "FloatPrefs": [{"PrefName": "float1", "DefaultValue": 0.5}],
            "IntPrefs": [{"PrefName": "int1", "DefaultValue": 3}, {"PrefName": "int1", "DefaultValue": 9}]}})");
        world = std::make_unique<testsupport::TestWorld>();
        content.LoadOrThrow();
        prefs = content.library().GetAsset<PlayerPrefsManager>("Prefs");
    }
    ~Front() { world.reset(); }
};

}  // namespace

TEST(PlayerPrefsManager, DefaultsAreWrittenOutAndStoredValuesWin) {
    Front f;
    // Stored before Initialize, so the record's default of 0.5 must give way to 2.25.
    f.world->prefs().SetFloat("float1", 2.25f);
    f.prefs->Initialize();
    EXPECT_EQ(PlayerPrefsManager::Instance.Get(), f.prefs);
    EXPECT_EQ(f.prefs->GetInt(PrefIntID::int1), 3) << "the first record named int1 wins";
    // The fallback of -1 differs from both defaults, so a key that was not written cannot pass as
    // one that was.
    EXPECT_EQ(f.world->prefs().GetInt("int1", -1), 3) << "the default is written out under the record's name";
    // The first record has already written 3 under int1, so this one reads 3 and its own default
    // of 9 goes unused.
    EXPECT_EQ(f.prefs->IntPrefs[1].GetIntValue(), 3) << "a later record of the same name finds the key stored";
    EXPECT_TRUE(f.world->prefs().HasKey("string1"));
    EXPECT_EQ(f.prefs->GetString(PrefStringID::string1), "hello");
    EXPECT_FLOAT_EQ(f.prefs->GetFloat(PrefFloatID::float1), 2.25f) << "a stored value wins over the default";
}

TEST(PlayerPrefsManager, SetWritesMemoryAndStore) {
    Front f;
    f.prefs->Initialize();
    f.prefs->SetInt(PrefIntID::int1, 7);
    EXPECT_EQ(f.prefs->GetInt(PrefIntID::int1), 7);
    EXPECT_EQ(f.world->prefs().GetInt("int1", -1), 7);
}

TEST(PlayerPrefsManager, AnIdThatNoRecordCarriesIsLoggedNotFatal) {
    Front f;
    // Removes the only string record before Initialize, so the id has nothing to match.
    f.prefs->StringPrefs.clear();
    f.prefs->Initialize();
    EXPECT_EQ(f.prefs->GetString(PrefStringID::string1), "");
    f.prefs->SetString(PrefStringID::string1, "x");
    EXPECT_FALSE(f.world->prefs().HasKey("string1"));
    // One message from the failed read and one from the failed write. Initialize adds none.
    EXPECT_EQ(f.world->logs().Count("no preference named \"string1\""), 2u);
}
