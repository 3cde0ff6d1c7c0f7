#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/LevelLoadedArgs.h"
#include "framework/variables/BoolVariable.h"
#include "framework/variables/FloatVariable.h"
#include "framework/variables/IntVariable.h"
#include "platform/scenes/SceneManager.h"
#include "services/RemoteConfigGetter.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::LevelLoadedArgs;

namespace {

// A variable that notes each refresh in a shared journal.
class JournalVariable : public ScriptableVariable {
public:
    JournalVariable(std::string label_, std::vector<std::string>* journal_)
        : label(std::move(label_)), journal(journal_) {}
    void GetFromRemote() override { journal->push_back(label); }
    std::string label;
    std::vector<std::string>* journal;
};

void RaiseLevelLoaded() {
    // The arguments live on the stack, so the pointer given to listeners is good only until
    // InvokeEvent returns.
    LevelLoadedArgs args(1, 3, false, true, false);
    MainManager::Instance()->eventManager->InvokeEvent(EventTypes::LevelLoaded, &args);
}

}  // namespace

TEST(RemoteConfigGetter, VariablesKeepTheirAuthoredDefaultsThroughStartAndLevelLoads) {
    testsupport::TempContent content;
    content.Write("assets/Speed.json", R"({"type": "FloatVariable", "fields": {"name": "speed", "value": 2.5}})");
    content.Write("assets/Lives.json", R"({"type": "IntVariable", "fields": {"name": "lives", "value": 7}})");
    content.Write("assets/Boss.json", R"({"type": "BoolVariable", "fields": {"name": "boss", "value": true}})");
    // The null between the assets is deliberate: a refresh has to pass over an empty slot and
    // still reach Boss behind it.
    content.Write("scenes/Remote.json", R"({"objects": [{"name": "Remote", "components": [
        {"type": "RemoteConfigGetter", "fields": {"variables": [
            {"asset": "Speed"}, {"asset": "Lives"}, null, {"asset": "Boss"}]}}]}]})");
    testsupport::TestWorld world;
    content.LoadOrThrow();
    MainManager::Instance()->Initialize();
    world.engine().scenes().LoadSceneAsync("Remote", platform::LoadSceneMode::Additive);
    // The scene is loaded asynchronously, so the world is stepped before the component is looked
    // up.
    world.Step(2);
    auto* getter = world.engine().scenes().FindObjectOfType<RemoteConfigGetter>();
    ASSERT_NE(getter, nullptr);
    // The empty slot is kept as an entry: three assets and one null make 4.
    ASSERT_EQ(getter->variables.size(), 4u);

    getter->Initialize();
    RaiseLevelLoaded();
    getter->GetVariablesFromRemote();
    EXPECT_FLOAT_EQ(content.library().GetAsset<FloatVariable>("Speed")->value, 2.5f);
    EXPECT_EQ(content.library().GetAsset<IntVariable>("Lives")->value, 7);
    EXPECT_EQ(content.library().GetAsset<IntVariable>("Lives")->name, "lives");
    EXPECT_TRUE(content.library().GetAsset<BoolVariable>("Boss")->value);
}

TEST(RemoteConfigGetter, RefreshesEveryVariableInOrderAtStartAndAtEachLevelLoadUntilDestroyed) {
    testsupport::TestWorld world;
    MainManager::Instance()->Initialize();
    std::vector<std::string> journal;
    JournalVariable a("a", &journal), b("b", &journal);
    auto& getter = world.MakeWith<RemoteConfigGetter>("Remote");
    getter.variables = {&a, &b};

    getter.Initialize();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
    RaiseLevelLoaded();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "a", "b"}));

    getter.Initialize();  // refreshes again but listens once
    // Throws away the entries of the second Initialize, so what follows comes from the event
    // alone. Two subscriptions would give a, b, a, b.
    journal.clear();
    RaiseLevelLoaded();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));

    // Destroying the getter has to end its subscription; otherwise the next event would call into
    // a destroyed component.
    world.engine().DestroyImmediate(getter.gameObject());
    journal.clear();
    RaiseLevelLoaded();
    EXPECT_TRUE(journal.empty()) << "a destroyed getter is not called";
}
