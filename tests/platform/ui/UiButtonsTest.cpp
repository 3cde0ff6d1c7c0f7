/*
 * Presses UI buttons by name, by handle and with the pointer, and checks what one click runs. A
 * click calls the targets authored in onClick, found by registered method name, and the listeners
 * added in code. The harder cases are clicks that change what they run on: they remove listeners,
 * destroy their button or canvas, throw, or press a button again. ClickProbe supplies authored
 * targets that do such things and notes its calls in a journal shared by the tests, so a test
 * clears it before reading it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/input/InputFeed.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiButtons.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiTestTree.h"
#include "support/TestWorld.h"

using platform::Handle;
using platform::InputFeed;
using platform::SceneObject;
using platform::UiButton;
using platform::UiButtons;
using testsupport::TestWorld;

namespace uibuttonstest {

// A click target for authored lists: notes its calls, and can take its own object (or the whole
// tree it sits in) down on the spot.
class ClickProbe : public platform::Behaviour {
public:
    // One journal for the whole test program: the function's static lives on between tests and
    // outlives the probes that wrote to it.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }
    void Note() { Journal().push_back(gameObject().GetName() + ".Note"); }
    void DestroyRootNow() {
        // Noted first: after the destruction there is no object left to take the name from.
        Journal().push_back(gameObject().GetName() + ".DestroyRootNow");
        platform::Engine::Require().DestroyImmediate(transform().root().gameObject());
    }
    void DestroyNowAndFail() {
        Journal().push_back(gameObject().GetName() + ".DestroyNowAndFail");
        platform::Engine::Require().DestroyImmediate(gameObject());
        // Thrown with its own object already gone, so whoever runs the click must catch it without
        // touching the target again.
        throw std::runtime_error("click probe gave up");
    }
};

// onClick entries name their method by string, so a probe method must be listed here to be a click
// target.
STRONDEL_REGISTER(ClickProbe, "UiButtonsTestClickProbe", platform::TypeKind::Component)
    .Method("Note", &ClickProbe::Note)
    .Method("DestroyRootNow", &ClickProbe::DestroyRootNow)
    .Method("DestroyNowAndFail", &ClickProbe::DestroyNowAndFail);

}  // namespace uibuttonstest

using uibuttonstest::ClickProbe;

TEST(UiButtons, PressByNameClicksTheTopmostShownInteractableButtonOfThatNameOnce) {
    TestWorld world;
    InputFeed::SetScreenSize(1000, 1000);
    SceneObject& canvas = uitest::Canvas(world);
    UiButton& lower = uitest::Button(world, canvas, "Next", {0, 0}, {100, 100});
    UiButton& upper = uitest::Button(world, canvas, "Next", {200, 0}, {300, 100});
    UiButton& hidden = uitest::Button(world, canvas, "Hidden", {400, 0}, {500, 100});
    hidden.gameObject().SetActive(false);
    UiButton& locked = uitest::Button(world, canvas, "Locked", {600, 0}, {700, 100});
    // The group refuses presses on the button while leaving it shown, which separates being found
    // from being pressable.
    uitest::Group(locked.gameObject(), 1.0f, false, true);
    std::vector<std::string> log;
    lower.AddListener([&] { log.push_back("lower"); });
    upper.AddListener([&] { log.push_back("upper"); });
    hidden.AddListener([&] { log.push_back("hidden"); });
    locked.AddListener([&] { log.push_back("locked"); });

    EXPECT_TRUE(UiButtons::PressByName("Next"));
    EXPECT_EQ(log, std::vector<std::string>{"upper"}) << "one press, one click, on the one drawn on top";
    world.Step(3);
    EXPECT_EQ(log.size(), 1u) << "nothing more follows on later frames";

    EXPECT_FALSE(UiButtons::PressByName("Missing"));
    EXPECT_FALSE(UiButtons::PressByName("Hidden")) << "an inactive button cannot be pressed";
    EXPECT_FALSE(UiButtons::FindByName("Hidden"));
    EXPECT_FALSE(UiButtons::PressByName("Locked")) << "nor one a non-interactable group holds";
    EXPECT_EQ(UiButtons::FindByName("Locked").Get(), &locked) << "though it is found";
    EXPECT_EQ(log.size(), 1u);

    // With the top one switched off, the search passes on to the next button of that name instead
    // of giving up; a press by handle has no such second choice.
    upper.interactable = false;
    EXPECT_TRUE(UiButtons::PressByName("Next"));
    EXPECT_EQ(log.back(), "lower") << "the other of the name that can be pressed";
    EXPECT_FALSE(UiButtons::Press(Handle<UiButton>(upper)));
    EXPECT_FALSE(UiButtons::Press(Handle<UiButton>()));
}

TEST(UiButtons, AClickRunsTheAuthoredListThenTheListenersAndDropsListenersWhoseOwnerIsGone) {
    TestWorld world;
    SceneObject& canvas = uitest::Canvas(world);
    UiButton& button = uitest::Button(world, canvas, "Go", {0, 0}, {100, 100});
    ClickProbe& target = world.MakeWith<ClickProbe>("Target");
    button.onClick.Add(target, "Note");
    std::vector<std::string> log;
    ClickProbe& owner = world.MakeWith<ClickProbe>("Owner");
    // Tied to owner: when that component is destroyed, the listener goes too, with no call to
    // remove it.
    button.AddListener(owner, [&] { log.push_back("owned"); });
    const UiButton::ListenerId failing = button.AddListener([&] {
        log.push_back("failing");
        throw std::runtime_error("listener broke");
    });
    button.AddListener([&] { log.push_back("last"); });

    ClickProbe::Journal().clear();
    ASSERT_TRUE(UiButtons::Press(Handle<UiButton>(button)));
    EXPECT_EQ(ClickProbe::Journal(), std::vector<std::string>{"Target.Note"});
    EXPECT_EQ(log, (std::vector<std::string>{"owned", "failing", "last"})) << "a failing listener stops no other";
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "listener broke"));

    log.clear();
    world.engine().DestroyImmediate(owner.gameObject());
    button.RemoveListener(failing);
    ASSERT_TRUE(UiButtons::Press(Handle<UiButton>(button)));
    // Of three listeners one went with its owner and one was removed by id, which leaves the last.
    EXPECT_EQ(log, std::vector<std::string>{"last"});
    EXPECT_EQ(button.listenerCount(), 1u) << "the dead owner's listener is gone for good";

    // A listener that removes a later one: that one no longer runs.
    log.clear();
    // Declared ahead of the first listener, which captures it by reference; it gets the real id
    // once the second is added, before the press reads it.
    UiButton::ListenerId later = 0;
    button.RemoveAllListeners();
    button.AddListener([&] {
        log.push_back("first");
        button.RemoveListener(later);
    });
    later = button.AddListener([&] { log.push_back("later"); });
    UiButtons::Press(Handle<UiButton>(button));
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

TEST(UiButtons, AClickThatDestroysItsOwnButtonOrItsCanvasEndsCleanly) {
    TestWorld world;
    InputFeed::SetScreenSize(1000, 1000);
    SceneObject& canvas = uitest::Canvas(world);
    UiButton& button = uitest::Button(world, canvas, "Close", {0, 0}, {200, 200});
    ClickProbe& probe = *button.gameObject().AddComponent<ClickProbe>();
    // The first entry destroys the button's object and the probe on it, then throws. The click
    // must still log the error, skip the second entry and leave the button's listeners alone.
    button.onClick.Add(probe, "DestroyNowAndFail");
    button.onClick.Add(probe, "Note");  // its target is gone by then
    int listenerCalls = 0;
    button.AddListener([&] { ++listenerCalls; });
    const Handle<UiButton> handle(button);

    ClickProbe::Journal().clear();
    uitest::Tap(world, {100, 100});
    EXPECT_FALSE(handle) << "the button destroyed itself during its click";
    EXPECT_EQ(ClickProbe::Journal(), std::vector<std::string>{"Close.DestroyNowAndFail"});
    EXPECT_EQ(listenerCalls, 0) << "a destroyed button's listeners do not run";
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "click probe gave up"));
    world.Step(2);

    // The whole canvas, from a button press by name and from the pointer.
    SceneObject& panel = uitest::Canvas(world, "Panel");
    UiButton& quit = uitest::Button(world, panel, "Quit", {0, 0}, {200, 200});
    quit.onClick.Add(*quit.gameObject().AddComponent<ClickProbe>(), "DestroyRootNow");
    quit.AddListener([&] { ++listenerCalls; });
    const Handle<SceneObject> panelHandle(panel);
    // True although the button no longer exists when the call returns: the result tells that the
    // click ran. The second press finds no such button.
    EXPECT_TRUE(UiButtons::PressByName("Quit"));
    EXPECT_FALSE(panelHandle);
    EXPECT_EQ(listenerCalls, 0);
    EXPECT_FALSE(UiButtons::PressByName("Quit"));

    SceneObject& again = uitest::Canvas(world, "Again");
    UiButton& leave = uitest::Button(world, again, "Leave", {0, 0}, {200, 200});
    leave.AddListener([&world, root = Handle<SceneObject>(again)] { world.engine().DestroyImmediate(*root); });
    InputFeed::PressPointer({100, 100});
    // Press and release fall in separate frames, and by the end of the second the canvas is gone.
    // The area then blocks nothing, but the pointer press is still reported as the UI's until one
    // more step.
    world.Step();
    InputFeed::ReleasePointer({100, 100});
    world.Step();
    EXPECT_FALSE(platform::UiInput::IsBlockingAt({100, 100}));
    EXPECT_TRUE(platform::UiInput::ConsumedPointerPress()) << "the press stays the UI's to the end of its frame";
    world.Step();
    EXPECT_FALSE(platform::UiInput::ConsumedPointerPress());
}

// A click that presses its own button again, directly or through another button, runs once.
TEST(UiButtons, AButtonPressedFromInsideItsOwnClickIsRefused) {
    TestWorld world;
    SceneObject& canvas = uitest::Canvas(world);
    UiButton& ping = uitest::Button(world, canvas, "Ping", {0, 0}, {100, 100});
    UiButton& pong = uitest::Button(world, canvas, "Pong", {200, 0}, {100, 100});
    std::vector<std::string> log;
    std::vector<bool> inner;
    ping.AddListener([&] {
        log.push_back("ping");
        inner.push_back(UiButtons::Press(Handle<UiButton>(ping)));
        // Pong runs in full inside ping's click, and its own press of ping is refused before this
        // call returns true. That is why inner reads false, false, true: ping from itself, ping
        // from pong, then pong.
        inner.push_back(UiButtons::Press(Handle<UiButton>(pong)));
    });
    pong.AddListener([&] {
        log.push_back("pong");
        inner.push_back(UiButtons::Press(Handle<UiButton>(ping)));
    });

    ASSERT_TRUE(UiButtons::Press(Handle<UiButton>(ping)));
    EXPECT_EQ(log, (std::vector<std::string>{"ping", "pong"}));
    EXPECT_EQ(inner, (std::vector<bool>{false, false, true})) << "ping refused twice, pong once allowed";
    EXPECT_EQ(world.logs().Count("pressed again from inside its own click"), 2u);

    log.clear();
    // Entered from the other side: pong runs ping, whose presses of ping and pong are both
    // refused, so each is logged once. Without the refusal the two would call each other without
    // end.
    ASSERT_TRUE(UiButtons::Press(Handle<UiButton>(pong))) << "a finished click can run again";
    EXPECT_EQ(log, (std::vector<std::string>{"pong", "ping"}));
}
