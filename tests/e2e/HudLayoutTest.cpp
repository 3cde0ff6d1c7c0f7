/*
 * Loads the shipped game, brings the HUD into three states (playing, turret buttons up, level won)
 * and measures the shown elements at six screen sizes in each. Overlaps() does the common work: it
 * collects the shown elements for a size and names those that collide or stick out. The layout is
 * judged from rectangles, without rendering. The event recorder is hooked as soon as the event
 * manager exists, since the wait for the first level depends on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/input/InputFeed.h"
#include "platform/objects/ObjectRegistry.h"
#include "platform/objects/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiShown.h"
#include "support/LevelFlowContent.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;

namespace {

// Steps frame by frame until done() holds or maxFrames have passed. The condition is tested before
// the first step, so nothing advances if it already holds, and once more at the end, so success on
// the last frame counts.
bool StepUntil(testsupport::TestWorld& world, const std::function<bool()>& done, int maxFrames = 900) {
    for (int i = 0; i < maxFrames && !done(); ++i) world.Step();
    return done();
}

// Climbs from inner through its parents looking for outer. An object counts as within itself, and
// an id that resolves to no scene object gives false.
bool Within(platform::ObjectId inner, platform::ObjectId outer) {
    auto* object = platform::ObjectRegistry::ResolveAs<platform::SceneObject>(inner);
    for (; object; object = object->transform().parent() ? &object->transform().parent()->gameObject() : nullptr) {
        if (object->Id() == outer) return true;
    }
    return false;
}

// Shared area in square pixels, or zero when the shared strip is half a pixel or less either way,
// so rounding at touching edges is no collision. Spans 0..100 and 90..200 across with 0..40 down
// for both give 10 * 40 = 400.
float Overlap(const platform::ScreenRect& a, const platform::ScreenRect& b) {
    const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
    const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
    return w > 0.5f && h > 0.5f ? w * h : 0.0f;
}

// Every pair of shown buttons and counters that overlap, as "A / B at WxH"; a label inside its own
// button and full-screen press catchers do not count.
std::vector<std::string> Overlaps(glm::vec2 screen) {
    std::vector<platform::UiShown::Element> shown;
    platform::UiShown::Collect(screen, shown);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto& a = shown[i];
        // Anything over 80% of the screen is taken for a press catcher: at 1280x720 that is more
        // than 737280 square pixels. The skip comes first, so such elements are not held to the
        // screen edges either.
        if (a.rect.width() * a.rect.height() > 0.8f * screen.x * screen.y) continue;
        // Everything stays on the screen.
        if (a.rect.min.x < -0.5f || a.rect.min.y < -0.5f || a.rect.max.x > screen.x + 0.5f ||
            a.rect.max.y > screen.y + 0.5f) {
            out.push_back(a.name + " off the screen");
        }
        // Starting after i visits each pair once and never compares an element with itself.
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const auto& b = shown[j];
            if (b.rect.width() * b.rect.height() > 0.8f * screen.x * screen.y) continue;
            // Tested both ways because the list may hold the label before or after its button.
            if (Within(a.object, b.object) || Within(b.object, a.object)) continue;
            if (Overlap(a.rect, b.rect) > 0.0f) out.push_back(a.name + " / " + b.name);
        }
    }
    return out;
}

const glm::vec2 kScreens[] = {{1280, 720}, {1920, 1080}, {720, 1280}, {1080, 1920}, {1024, 768}, {768, 1024}};

}  // namespace

// The shipped HUD at every screen shape from 4:3 landscape to 9:16 portrait: no button or counter
// overlaps another or leaves the screen, during play and on the win panel.
TEST(HudLayout, NoTwoButtonsOrCountersOverlapAtAnyShape) {
    platform::ContentLibrary library(std::string(STRONDEL_SOURCE_DIR) + "/content");
    library.LoadOrThrow();
    platform::ContentLibrary::SetCurrent(&library);
    {
        // Declared before the world, so it is destroyed after the world that raises the events.
        testsupport::LevelEvents events;
        testsupport::TestWorld world;
        world.engine().scenes().LoadSceneAsync("EmptyScene", platform::LoadSceneMode::Single);
        ASSERT_TRUE(StepUntil(world, [] { return MainManager::Existing() && MainManager::Existing()->eventManager; }));
        events.Hook();
        ASSERT_TRUE(StepUntil(world, [&] { return events.Count("LevelStart") >= 1; }));
        world.Advance(4.0);
        std::size_t seen = 0;
        for (const glm::vec2& screen : kScreens) {
            std::vector<platform::UiShown::Element> shown;
            platform::UiShown::Collect(screen, shown);
            // Keeps the largest number of elements seen at one size; without the check after the
            // loop, an empty HUD would pass as free of overlaps.
            seen = std::max(seen, shown.size());
            for (const std::string& o : Overlaps(screen))
                ADD_FAILURE() << "playing, " << screen.x << "x" << screen.y << ": " << o;
        }
        EXPECT_GE(seen, 5u) << "the top bar's buttons and counters are shown";

        // Beside the train the turret buttons come up: clear of the cool-down row, and the
        // walking hint makes way for them.
        int turretButtons = 0;
        // The buttons are switched on directly instead of walking the player to the train.
        // Counting them makes a renamed or missing button fail here, where the overlap loops would
        // silently have nothing to compare.
        for (platform::UiButton* button : world.engine().scenes().FindObjectsOfType<platform::UiButton>(true)) {
            const std::string& name = button->gameObject().GetName();
            if (name != "TurretInButton" && name != "SwitchButton") continue;
            button->gameObject().SetActive(true);
            ++turretButtons;
        }
        EXPECT_EQ(turretButtons, 2);
        platform::SceneObject* row = world.engine().scenes().Find("CoolDownPannel");
        ASSERT_NE(row, nullptr);
        for (const glm::vec2& screen : kScreens) {
            // screenRect() takes no size, unlike Collect(), so the new size has to be fed in and a
            // frame stepped before the row is measured.
            platform::InputFeed::SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
            world.Step();
            const platform::ScreenRect slots = row->GetComponent<platform::UiRect>()->screenRect();
            std::vector<platform::UiShown::Element> shown;
            platform::UiShown::Collect(screen, shown);
            for (const auto& e : shown) {
                if ((e.name == "TurretInButton" || e.name == "SwitchButton") && Overlap(e.rect, slots) > 0.0f)
                    ADD_FAILURE() << "turret buttons, " << screen.x << "x" << screen.y << ": " << e.name
                                  << " over the cool-down row";
            }
            for (const std::string& o : Overlaps(screen))
                ADD_FAILURE() << "turret buttons, " << screen.x << "x" << screen.y << ": " << o;
        }

        MainManager::Existing()->eventManager->InvokeEvent(EventTypes::LevelSuccess, nullptr);
        world.Advance(4.0);  // the win panel's delay and fade
        for (const glm::vec2& screen : kScreens) {
            for (const std::string& o : Overlaps(screen))
                ADD_FAILURE() << "won, " << screen.x << "x" << screen.y << ": " << o;
        }
    }
    platform::ContentLibrary::SetCurrent(nullptr);
}
