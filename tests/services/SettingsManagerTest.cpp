#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "framework/boot/MainManager.h"
#include "framework/events/BoolArgs.h"
#include "framework/events/EventManager.h"
#include "services/SettingsManager.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::SettingsManager;
using Orbek::Managers::Events::BoolArgs;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::Listener;

namespace {

struct Toggle {
    std::vector<std::optional<bool>> heard;  // nullopt: a raise without a BoolArgs
    void OnVibrationChange(EventArgs* args) {
        // The cast gives null both for null arguments and for another type, so such a raise is
        // recorded as nullopt instead of crashing.
        auto* b = dynamic_cast<BoolArgs*>(args);
        heard.push_back(b ? std::optional<bool>(b->value) : std::nullopt);
    }
};

struct Settings {
    testsupport::TestWorld world;
    std::unique_ptr<SettingsManager> settings = std::make_unique<SettingsManager>();
    Toggle toggle;
    MainManager* main = nullptr;
    Settings() {
        main = MainManager::Instance();
        main->Initialize();
        main->eventManager->Register(EventTypes::VibrationChange, Listener::Of<&Toggle::OnVibrationChange>(&toggle));
    }
};

}  // namespace

TEST(SettingsManager, OnlyAStoredOneReadsAsVibrationOnAndAbsentReadsOn) {
    struct Case {
        std::optional<int> stored;
        bool on;
    };
    // The values 2 and -1 show that the test is for exactly 1, not for any nonzero number.
    const Case cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        // Built anew for each case, so the toggle's list starts empty.
        Settings s;
        if (c.stored) s.world.prefs().SetInt("VibrationState", *c.stored);
        s.settings->Initialize();
        EXPECT_EQ(s.settings->VibOn(), c.on) << (c.stored ? *c.stored : -99);
        ASSERT_EQ(s.toggle.heard.size(), 1u);
        EXPECT_EQ(s.toggle.heard[0], std::optional<bool>(c.on)) << "the toggle hears the setting at start-up";
        EXPECT_EQ(s.world.prefs().HasKey("VibrationState"), c.stored.has_value()) << "reading writes nothing";
    }
}

TEST(SettingsManager, ChangeVibStoresOneOrZeroAndAnnouncesTheNewValue) {
    Settings s;
    s.settings->Initialize();
    s.settings->ChangeVib(false);
    EXPECT_FALSE(s.settings->VibOn());
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(s.world.prefs().GetInt("VibrationState", -1), 0);
    s.settings->ChangeVib(true);
    EXPECT_TRUE(s.settings->VibOn());
    EXPECT_EQ(s.world.prefs().GetInt("VibrationState", -1), 1);
    // The first true comes from Initialize, which found nothing stored.
    EXPECT_EQ(s.toggle.heard, (std::vector<std::optional<bool>>{true, false, true}));

    // The next run reads what this one stored.
    SettingsManager next;
    // next was built while 1 was stored, yet must see this 0: the value is read in Initialize, not
    // at construction.
    s.settings->ChangeVib(false);
    next.Initialize();
    EXPECT_FALSE(next.VibOn());
}
