/*
 * Writes JSON assets to a temporary content tree, loads them through the content library and
 * checks the typed objects that come out. Assets name each other by path, without "assets/" or
 * ".json", and form a chain from GameParameters through ChapterSet, chapters, waves and enemies
 * down to materials. Each test asserts content.check() before touching an asset, since a bad field
 * or reference is reported there. Expected references are compared by address with what the
 * library returns for the same path.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/content/Material.h"
#include "play/ChapterSet.h"
#include "play/EnemyData.h"
#include "play/GameParameters.h"
#include "play/MaterialBin.h"
#include "pooling/ScriptableObjectPool.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using Orbek::Strondel::ChapterSet;
using Orbek::Strondel::ChapterWaveFormation;
using Orbek::Strondel::EnemyData;
using Orbek::Strondel::WaveInfo;
using testsupport::TempContent;
using testsupport::TestWorld;

namespace {

// Puts every load problem on its own line of the assertion message, so one failed run shows them
// all.
std::string Listing(const platform::ContentCheck& check) {
    std::string out;
    for (const auto& p : check.problems()) out += "\n  " + p.Text();
    return out;
}

}  // namespace

// Follows one complete chain of assets from the parameters to a material's colour, so a break at
// any link fails at that link's own assertion.
TEST(ChapterContent, AuthoredTablesLoadWithTheirDefaultsAndStartRewound) {
    TestWorld world;
    TempContent content;
    content.Write("assets/materials/Red.json", R"({"type": "Material", "fields": {"color": [1, 0, 0, 1]}})");
    content.Write("assets/materials/GruntBin.json",
                  R"({"type": "MaterialBin", "fields": {"materials": [{"asset": "materials/Red"}]}})");
    // The tables differ in length on purpose: each lookup has to work with the table it reads.
    content.Write("assets/enemies/Grunt.json", R"({"type": "EnemyData", "fields": {
        "EnemyModel": "EasyEnemy", "DeadModel": "EnemyDeadPieces", "HealtByGameLevel": [10, 20],
        "DamageByGameLevel": [1], "SpeedByGameLevel": [3, 4], "AttackRange": 1.5,
        "MainMaterialByGameLevel": [{"asset": "materials/GruntBin"}]}})");
    // The second step has a count of 0 and must still be kept, which is why Count() is 2 below.
    content.Write("assets/waves/W1.json", R"({"type": "WaveInfo", "fields": {"TheList": [
        {"_EnemyData": {"asset": "enemies/Grunt"}, "count": 3, "GroupSpawn": true, "delayAfter": 2.5},
        {"_EnemyData": {"asset": "enemies/Grunt"}, "count": 0}]}})");
    // The same wave is listed twice, which is allowed because entries are references.
    // HealthPercent is left out so that its default can be checked.
    content.Write("assets/chapters/C1.json", R"({"type": "ChapterWaveFormation", "fields": {
        "TheList": [{"asset": "waves/W1"}, {"asset": "waves/W1"}], "BossValue": 70}})");
    content.Write("assets/chapters/Set.json",
                  R"({"type": "ChapterSet", "fields": {"TheList": [{"asset": "chapters/C1"}]}})");
    // Enum fields are written by name: "EnemyBase" becomes PoolID::EnemyBase and "Playing" becomes
    // GameState::Playing.
    content.Write("assets/GameParameters.json", R"({"type": "GameParameters", "fields": {
        "_Chapterset": {"asset": "chapters/Set"}, "BasicEnemyBase": "EnemyBase", "State": "Playing",
        "SpawnLimits": [10, 20], "collectFlyDistance": 6}})");
    platform::ContentLibrary& library = content.Load();
    ASSERT_TRUE(content.check().ok()) << Listing(content.check());

    // Loading must make the authored asset the shared instance, not leave a second object with
    // default values.
    GameParameters* params = GameParameters::Instance();
    ASSERT_EQ(params, library.GetAsset<GameParameters>("GameParameters"));
    EXPECT_EQ(params->State, GameState::Playing);
    EXPECT_EQ(params->BasicEnemyBase, PoolID::EnemyBase);
    EXPECT_EQ(params->SpawnLimits, glm::vec2(10, 20));
    EXPECT_FLOAT_EQ(params->collectFlyDistance, 6.0f);
    EXPECT_FLOAT_EQ(params->DefaultAttackDistance, 4.0f) << "a field left out keeps its default";

    // Level 4 lies past the end of every table here. The set holds one chapter, so C1 is chosen;
    // the enemy's two-entry tables give their last values, health 20 and speed 4.
    world.prefs().SetInt("Level", 4);
    ChapterWaveFormation* chapter = params->CurrentChapter();
    ASSERT_EQ(chapter, library.GetAsset<ChapterWaveFormation>("chapters/C1"));
    EXPECT_EQ(chapter->BossValue, 70);
    EXPECT_FLOAT_EQ(chapter->HealthPercent, 0.1f);
    EXPECT_EQ(chapter->Index, -1) << "enabled assets start before their first element";

    // Moves Index from -1 to 0 and so returns the first wave. Starting at 0 would skip it.
    WaveInfo* wave = chapter->GetNext().Get();
    ASSERT_EQ(wave, library.GetAsset<WaveInfo>("waves/W1"));
    ASSERT_EQ(wave->Count(), 2);
    const Orbek::Strondel::StepData step = wave->Get(0);
    EXPECT_EQ(step.count, 3);
    EXPECT_TRUE(step.GroupSpawn);
    EXPECT_FLOAT_EQ(step.delayAfter, 2.5f);
    EnemyData* grunt = step._EnemyData.Get();
    ASSERT_EQ(grunt, library.GetAsset<EnemyData>("enemies/Grunt"));
    EXPECT_EQ(grunt->EnemyModel, PoolID::EasyEnemy);
    EXPECT_FLOAT_EQ(grunt->getCurrentHealth(), 20.0f);
    EXPECT_FLOAT_EQ(grunt->getCurrentSpeed(), 4.0f);
    EXPECT_FLOAT_EQ(grunt->Scale, 1.0f);
    MaterialBin* bin = grunt->getCurrentMainMat();
    // The pointer and the size are checked together before element 0 is read.
    ASSERT_TRUE(bin && bin->materials.size() == 1u);
    EXPECT_EQ(bin->materials[0]->color, glm::vec4(1, 0, 0, 1));
}

// All seven numbers differ, so two fields read into each other's place cannot pass unnoticed. That
// matters with keys as alike as HealtCooldown, HealthPercent and HealtCountMax.
TEST(ChapterContent, EachAuthoredChapterValueIsReadIntoItsOwnField) {
    TestWorld world;
    TempContent content;
    // A wave with no steps is valid content; it is here so that the chapter's reference has
    // something to resolve to.
    content.Write("assets/waves/W1.json", R"({"type": "WaveInfo", "fields": {"TheList": []}})");
    content.Write("assets/chapters/C1.json", R"({"type": "ChapterWaveFormation", "fields": {
        "TheList": [{"asset": "waves/W1"}], "CoinCooldown": 1.5, "CoinCount": 2, "CoinMax": 3,
        "HealtCooldown": 4.5, "HealthPercent": 0.25, "HealtCountMax": 6, "BossValue": 7}})");
    platform::ContentLibrary& library = content.Load();
    ASSERT_TRUE(content.check().ok()) << Listing(content.check());
    const ChapterWaveFormation* chapter = library.GetAsset<ChapterWaveFormation>("chapters/C1");
    ASSERT_NE(chapter, nullptr);
    EXPECT_FLOAT_EQ(chapter->CoinCooldown, 1.5f);
    EXPECT_EQ(chapter->CoinCount, 2);
    EXPECT_EQ(chapter->CoinMax, 3);
    EXPECT_FLOAT_EQ(chapter->HealtCooldown, 4.5f);
    EXPECT_FLOAT_EQ(chapter->HealthPercent, 0.25f);
    EXPECT_EQ(chapter->HealtCountMax, 6);
    EXPECT_EQ(chapter->BossValue, 7);
}

TEST(ChapterContent, FieldsNoOperationReadsStillLoad) {
    TestWorld world;
    TempContent content;
    // Templates live in their own folder and are referred to with "template", where assets use
    // "asset".
    content.Write("templates/Shell.json", R"({"root": {"name": "Shell"}})");
    content.Write("assets/EnemyPool.json",
                  R"({"type": "ScriptableObjectPool", "fields": {"PoolPrefab": {"template": "Shell"}}})");
    // Covers both kinds of reference in one object: EnemyBaseContainer points to an asset,
    // TempEnemy to a template.
    content.Write("assets/waves/W1.json", R"({"type": "WaveInfo", "fields": {"TheList": [],
        "EnemyBaseContainer": {"asset": "EnemyPool"}, "TempEnemy": {"template": "Shell"}}})");
    content.Write("assets/chapters/C1.json",
                  R"({"type": "ChapterWaveFormation", "fields": {"TheList": [{"asset": "waves/W1"}]}})");
    content.Write("assets/chapters/Set.json",
                  R"({"type": "ChapterSet", "fields": {"TheList": [{"asset": "chapters/C1"}]}})");
    content.Write("assets/GameParameters.json", R"({"type": "GameParameters", "fields": {
        "_Chapterset": {"asset": "chapters/Set"}, "STORE_EnemyKills": 12}})");
    platform::ContentLibrary& library = content.Load();
    ASSERT_TRUE(content.check().ok()) << Listing(content.check());
    EXPECT_EQ(GameParameters::Instance()->STORE_EnemyKills, 12);
    const WaveInfo* wave = library.GetAsset<WaveInfo>("waves/W1");
    ASSERT_NE(wave, nullptr);
    // Equal addresses show that the reference leads to the library's own object and not to a copy.
    EXPECT_EQ(wave->EnemyBaseContainer.Get(),
              library.GetAsset<Orbek::Extra::Pooling::ScriptableObjectPool>("EnemyPool"));
    EXPECT_EQ(wave->TempEnemy.Get(), library.FindTemplate("Shell"));
}
