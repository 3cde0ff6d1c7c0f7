/*
 * Drives pointer presses through small UI trees and checks who receives them: a button, a blocking
 * panel or the game world behind. The trees come from the uitest builders, whose boxes are given
 * in screen pixels. Input is fed through InputFeed and takes effect when the world steps, while
 * UiInput's hit queries can be asked directly between steps. Clicks records which buttons fired,
 * and DragJoystick stands for gameplay that must ignore a press the UI has taken. Sibling order,
 * canvas order, groups, enabled flags and scene unloading are each varied in turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputFeed.h"
#include "platform/objects/Behaviour.h"
#include "platform/scenes/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiButtons.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiTestTree.h"
#include "platform/ui/UiText.h"
#include "support/TestWorld.h"

using platform::Input;
using platform::InputFeed;
using platform::SceneObject;
using platform::UiButton;
using platform::UiInput;
using testsupport::TestWorld;

namespace {

// Walks from where a press went down, as the player's drag joystick does, unless the UI took it.
struct DragJoystick : platform::Behaviour {
    // Set only by a press the UI did not take, so a drag that began on a button adds nothing to
    // framesHeld, even after it leaves the button.
    bool holding = false;
    int pressesTaken = 0;
    int framesHeld = 0;
    void OnUpdate() override {
        // The press is handled before the held count, so the frame of the press counts as held
        // too. Asking UiInput here relies on the UI having decided about the press before
        // behaviours update.
        if (Input::PointerPressed() && !UiInput::ConsumedPointerPress()) {
            holding = true;
            ++pressesTaken;
        }
        if (holding && Input::PointerHeld()) ++framesHeld;
        // Cleared last, and whether or not this joystick was holding, so the next press starts
        // afresh.
        if (Input::PointerReleased()) holding = false;
    }
};

// Counts the clicks of each button in `names` order.
struct Clicks {
    std::vector<std::string> log;
    // The name is copied into the listener, but the log is reached through this, so the Clicks
    // object must stay alive and in place for as long as a watched button can be clicked.
    void Watch(UiButton& button) {
        const std::string name = button.gameObject().GetName();
        button.AddListener([this, name] { log.push_back(name); });
    }
};

}  // namespace

TEST(UiPointer, TheTopmostButtonUnderThePointerWinsLaterSiblingsChildrenAndHigherCanvasesOnTop) {
    TestWorld world;
    InputFeed::SetScreenSize(1000, 1000);
    // Created first but sorted above the other canvas.
    SceneObject& overlay = uitest::Canvas(world, "Overlay", 1);
    SceneObject& canvas = uitest::Canvas(world, "Canvas", 0);
    // Back and Front overlap between 200 and 400 on both axes. They are siblings, so creation
    // order alone decides which is on top there.
    UiButton& back = uitest::Button(world, canvas, "Back", {0, 0}, {400, 400});
    UiButton& front = uitest::Button(world, canvas, "Front", {200, 200}, {600, 600});
    UiButton& inner = uitest::Button(world, front.gameObject(), "Inner", {250, 250}, {300, 300});
    // Overlaps Front between 500 and 600. Its canvas was created first, so only the sort order of
    // 1 against 0 can put it on top.
    UiButton& top = uitest::Button(world, overlay, "Top", {500, 500}, {700, 700});
    Clicks clicks;
    for (UiButton* b : {&back, &front, &inner, &top}) clicks.Watch(*b);

    struct Probe {
        glm::vec2 at;
        const char* expected;
    };
    const std::vector<Probe> probes = {
        {{100, 100}, "Back"},   // only the back button
        {{350, 350}, "Front"},  // overlap: the later sibling
        {{220, 220}, "Front"},  // the front button's corner is not its child
        {{260, 290}, "Inner"},  // a child over its parent (whose own rect it lies outside of)
        {{550, 550}, "Top"},    // the higher sort order over the front button
    };
    for (const Probe& p : probes) {
        // The query and the real tap are checked against the same expected name, so hit testing
        // and click delivery cannot drift apart. At (350, 350), for example, both must give Front
        // although Back also covers the point.
        EXPECT_EQ(UiInput::ButtonAt(p.at).Get()->gameObject().GetName(), p.expected) << p.at.x << "," << p.at.y;
        // Emptied for each probe, so the comparison also proves that exactly one button fired and
        // nothing underneath it did.
        clicks.log.clear();
        uitest::Tap(world, p.at);
        EXPECT_EQ(clicks.log, std::vector<std::string>{p.expected}) << p.at.x << "," << p.at.y;
    }
    clicks.log.clear();
    // The point lies on the canvas but on no element: a canvas by itself neither blocks nor
    // clicks.
    uitest::Tap(world, {900, 100});
    EXPECT_TRUE(clicks.log.empty());
    EXPECT_FALSE(UiInput::IsBlockingAt({900, 100}));
}

TEST(UiPointer, APressOnAButtonNeverReachesTheJoystickAndAPressOnTheWorldDoes) {
    TestWorld world;
    InputFeed::SetScreenSize(1000, 1000);
    DragJoystick& joystick = world.MakeWith<DragJoystick>("Player");
    SceneObject& canvas = uitest::Canvas(world);
    UiButton& button = uitest::Button(world, canvas, "Start", {100, 100}, {300, 200});
    Clicks clicks;
    clicks.Watch(button);

    InputFeed::PressPointer({150, 150});
    world.Step();
    // Two different questions: whether the UI owns the current press, decided when it went down,
    // and whether blocking UI is under the pointer now. They agree here and part ways once the
    // pointer moves off the button.
    EXPECT_TRUE(UiInput::ConsumedPointerPress());
    EXPECT_TRUE(UiInput::PointerOverBlockingUi());
    InputFeed::MovePointer({600, 600});  // dragging off the button keeps the press the UI's
    world.Step(5);
    EXPECT_TRUE(UiInput::ConsumedPointerPress());
    EXPECT_FALSE(UiInput::PointerOverBlockingUi());
    // Released back inside the button's rectangle. The click depends on where the press began and
    // where it ended, not on the path between.
    InputFeed::ReleasePointer({150, 150});
    world.Step();
    EXPECT_TRUE(UiInput::ConsumedPointerPress()) << "still the UI's on its release frame";
    EXPECT_EQ(joystick.pressesTaken, 0);
    EXPECT_EQ(joystick.framesHeld, 0);
    EXPECT_EQ(clicks.log.size(), 1u) << "came back onto the button before the release";
    // Ownership lasts through the release frame so that behaviours reading the release still see
    // it as the UI's. It takes one more step to clear.
    world.Step();
    EXPECT_FALSE(UiInput::ConsumedPointerPress());

    clicks.log.clear();
    // The reverse case: nothing lies at (600, 600), so the press belongs to the world, and
    // crossing the button later does not hand it over.
    InputFeed::PressPointer({600, 600});
    world.Step();
    EXPECT_FALSE(UiInput::ConsumedPointerPress());
    InputFeed::MovePointer({200, 150});  // a drag from the world onto the button
    world.Step(3);
    InputFeed::ReleasePointer({200, 150});
    world.Step();
    EXPECT_EQ(joystick.pressesTaken, 1);
    // One frame for the press and three for the drag make 4. The release frame adds none, since
    // the pointer no longer counts as held then.
    EXPECT_EQ(joystick.framesHeld, 4);
    EXPECT_TRUE(clicks.log.empty()) << "a press that went down elsewhere clicks nothing";
}

TEST(UiPointer, AButtonClicksOncePerPressOnlyWhenReleasedOverItAndInteractableAtThePress) {
    TestWorld world;
    InputFeed::SetScreenSize(1000, 1000);
    SceneObject& canvas = uitest::Canvas(world);
    UiButton& button = uitest::Button(world, canvas, "Next", {100, 100}, {300, 200});
    Clicks clicks;
    clicks.Watch(button);

    InputFeed::PressPointer({150, 150});
    world.Step(30);
    EXPECT_TRUE(clicks.log.empty()) << "nothing before the release";
    // Ten pixels from the press but still on the button: the release only has to be over the same
    // button, not at the same point.
    InputFeed::ReleasePointer({160, 150});
    world.Step(30);
    EXPECT_EQ(clicks.log.size(), 1u) << "held for half a second, one click";

    clicks.log.clear();
    // The press lands on the button and the release at (500, 500) is outside it, which cancels the
    // click.
    uitest::Tap(world, {150, 150}, {500, 500});
    EXPECT_TRUE(clicks.log.empty()) << "released off the button";

    // Interactable is switched back on before the release, so only its value at the moment of the
    // press can explain the missing click.
    button.interactable = false;
    InputFeed::PressPointer({150, 150});
    world.Step();
    EXPECT_TRUE(UiInput::ConsumedPointerPress()) << "a button that is not interactable still takes the press";
    button.interactable = true;
    InputFeed::ReleasePointer({150, 150});
    world.Step();
    EXPECT_TRUE(clicks.log.empty()) << "pressed while not interactable";

    // An ordinary tap still clicks, so the cancelled and refused presses above leave no state
    // behind.
    uitest::Tap(world, {150, 150});
    EXPECT_EQ(clicks.log.size(), 1u);
}

TEST(UiPointer, GroupsPassInteractableAndBlockingDownAndANonInteractableGroupBlocksWithoutClicking) {
    TestWorld world;
    InputFeed::SetScreenSize(1000, 1000);
    DragJoystick& joystick = world.MakeWith<DragJoystick>("Player");
    SceneObject& canvas = uitest::Canvas(world);
    // Covers the whole screen as the first sibling, so a pointer that gets through the panels
    // above it shows up as a click on Behind.
    UiButton& behind = uitest::Button(world, canvas, "Behind", {0, 0}, {1000, 1000});

    // A panel over everything that does not take the pointer, holding a button of its own group.
    SceneObject& passThrough = uitest::Box(world, canvas, "PassThrough", {0, 0}, {1000, 1000});
    uitest::Group(passThrough, 1.0f, true, false);
    UiButton& ghost = uitest::Button(world, passThrough, "Ghost", {100, 100}, {300, 300});
    // Ghost's own group asks to block, but the setting of the parent group wins, as the query at
    // (200, 200) shows.
    uitest::Group(ghost.gameObject(), 1.0f, true, true);

    // A panel that blocks but is not interactable, holding an interactable-looking button.
    SceneObject& fading = uitest::Box(world, canvas, "Fading", {500, 500}, {900, 900});
    // The image makes the panel itself a pointer target, so presses beside the locked button are
    // caught as well.
    fading.AddComponent<platform::UiImage>();
    uitest::Group(fading, 0.5f, false, true);
    UiButton& locked = uitest::Button(world, fading, "Locked", {600, 600}, {700, 700});
    uitest::Group(locked.gameObject(), 1.0f, true, true);

    Clicks clicks;
    for (UiButton* b : {&behind, &ghost, &locked}) clicks.Watch(*b);

    EXPECT_TRUE(ghost.IsInteractable());
    // Ghost covers this point and is interactable, so blocking and interactable are separate: a
    // button can be able to act and still never be reached by the pointer.
    EXPECT_EQ(UiInput::ButtonAt({200, 200}).Get(), &behind) << "but its parent group lets the pointer through";
    uitest::Tap(world, {200, 200});
    EXPECT_EQ(clicks.log, std::vector<std::string>{"Behind"}) << "the pointer goes through a group that does not block";

    clicks.log.clear();
    EXPECT_FALSE(locked.IsInteractable()) << "a parent group that is not interactable wins over the child's";
    // No button is offered here, not even Behind underneath. The press is still consumed below, so
    // an empty ButtonAt does not mean the point is free.
    EXPECT_FALSE(UiInput::ButtonAt({650, 650}));
    InputFeed::PressPointer({650, 650});
    world.Step();
    EXPECT_TRUE(UiInput::ConsumedPointerPress());
    InputFeed::ReleasePointer({650, 650});
    world.Step();
    // Inside Fading, which starts at 500, but outside Locked, which starts at 600.
    uitest::Tap(world, {550, 550});
    EXPECT_TRUE(clicks.log.empty()) << "the blocking panel swallows presses, on its button and beside it";
    // Covers every tap so far: Behind took the one at (200, 200) and the fading panel took the
    // other two.
    EXPECT_EQ(joystick.pressesTaken, 0);

    // Flipping the one group is enough; the state is worked out from the groups as they stand, so
    // nothing has to be rebuilt.
    fading.GetComponent<platform::UiGroup>()->interactable = true;
    uitest::Tap(world, {650, 650});
    EXPECT_EQ(clicks.log, std::vector<std::string>{"Locked"});
}

TEST(UiPointer, LabelsAndImagesInsideAButtonPressItAndPlainLabelsLetThePointerThrough) {
    TestWorld world;
    InputFeed::SetScreenSize(1000, 1000);
    SceneObject& canvas = uitest::Canvas(world);
    UiButton& button = uitest::Button(world, canvas, "Restart", {100, 100}, {500, 300});
    // An icon sticking out of the button still presses it.
    SceneObject& icon = uitest::Box(world, button.gameObject(), "Icon", {450, 250}, {600, 400});
    icon.AddComponent<platform::UiImage>();
    // A caption over the button that does not take the pointer.
    SceneObject& caption = uitest::Box(world, canvas, "Caption", {100, 100}, {500, 300});
    caption.AddComponent<platform::UiText>()->text = "Restart";
    Clicks clicks;
    clicks.Watch(button);

    // The point is outside the button, which ends at (500, 300), and only the icon covers it. The
    // target is the icon itself, and the click then goes to the button it is a child of.
    EXPECT_EQ(UiInput::TargetAt({550, 350}).Get(), &icon);
    uitest::Tap(world, {550, 350});
    EXPECT_EQ(clicks.log.size(), 1u);
    EXPECT_EQ(UiInput::TargetAt({200, 200}).Get(), &button.gameObject()) << "the caption is not a pointer target";
    uitest::Tap(world, {200, 200});
    EXPECT_EQ(clicks.log.size(), 2u);

    // The caption is the button's sibling, not its child. Once it takes the pointer there is no
    // button above it in the tree to pass the press to, unlike the icon.
    caption.GetComponent<platform::UiText>()->raycastTarget = true;
    EXPECT_EQ(UiInput::TargetAt({200, 200}).Get(), &caption);
    uitest::Tap(world, {200, 200});
    EXPECT_EQ(clicks.log.size(), 2u) << "a caption that takes the pointer covers the button";
}

TEST(UiPointer, HiddenDisabledAndUnloadingUiTakesNoPointer) {
    TestWorld world;
    InputFeed::SetScreenSize(1000, 1000);
    SceneObject& canvas = uitest::Canvas(world);
    UiButton& button = uitest::Button(world, canvas, "Go", {0, 0}, {500, 500});
    const glm::vec2 at{100, 100};
    // A baseline: the later checks that nothing blocks would mean little if the point had never
    // blocked.
    ASSERT_TRUE(UiInput::IsBlockingAt(at));

    button.gameObject().SetActive(false);
    EXPECT_FALSE(UiInput::IsBlockingAt(at));
    button.gameObject().SetActive(true);
    // The button and its image are both switched off before the object stops taking the pointer.
    button.SetEnabled(false);
    button.gameObject().GetComponent<platform::UiImage>()->SetEnabled(false);
    EXPECT_FALSE(UiInput::IsBlockingAt(at));
    // Only the button comes back; the image stays disabled for the rest of the test. That the
    // point blocks again further down shows that an enabled button takes the pointer without a
    // visible image.
    button.SetEnabled(true);
    canvas.GetComponent<platform::UiCanvas>()->SetEnabled(false);
    EXPECT_FALSE(UiInput::IsBlockingAt(at));
    canvas.GetComponent<platform::UiCanvas>()->SetEnabled(true);
    EXPECT_TRUE(UiInput::IsBlockingAt(at));
    EXPECT_EQ(UiInput::ButtonAt(at).Get(), &button);

    // A disabled canvas nested in the tree hides its subtree.
    SceneObject& nested = uitest::Box(world, canvas, "Nested", {600, 600}, {900, 900});
    nested.AddComponent<platform::UiCanvas>();
    uitest::Button(world, nested, "NestedButton", {600, 600}, {900, 900});
    // Only the nested button covers (700, 700), as Go ends at 500, so the answer depends on the
    // nested canvas alone. The outer canvas stays enabled throughout.
    EXPECT_TRUE(UiInput::IsBlockingAt({700, 700}));
    nested.GetComponent<platform::UiCanvas>()->SetEnabled(false);
    EXPECT_FALSE(UiInput::IsBlockingAt({700, 700}));

    // The canvas of a scene being unloaded leaves at once, before its objects go.
    platform::Scene& level = world.engine().scenes().CreateScene("scenes/Level");
    // Created straight into the level scene, so that unloading the scene covers this canvas and
    // the button under it.
    SceneObject& levelCanvas = platform::SceneObject::Create("LevelCanvas", &level);
    levelCanvas.AddComponent<platform::UiCanvas>();
    uitest::Button(world, levelCanvas, "LevelButton", {600, 0}, {900, 300});
    EXPECT_TRUE(UiInput::IsBlockingAt({700, 100}));
    world.engine().scenes().UnloadSceneAsync(level);
    // Asked without a step in between, so the asynchronous unload has had no frame to finish in.
    EXPECT_FALSE(UiInput::IsBlockingAt({700, 100}));
}

// Any group on the way up that is not interactable makes the buttons below it inert, however the
// groups above it are set: an inert panel inside a live one does not act, by pointer or by name.
TEST(UiPointer, AnInertGroupInsideAnInteractableOneKeepsItsButtonsFromActing) {
    TestWorld world;
    InputFeed::SetScreenSize(1000, 1000);
    SceneObject& canvas = uitest::Canvas(world);
    SceneObject& live = uitest::Box(world, canvas, "Live", {0, 0}, {1000, 1000});
    uitest::Group(live, 1.0f, true, true);
    SceneObject& inert = uitest::Box(world, live, "Inert", {100, 100}, {900, 900});
    // Interactable is off but blocking is on, so the button cannot act while the panel still takes
    // the pointer.
    uitest::Group(inert, 1.0f, false, true);
    UiButton& button = uitest::Button(world, inert, "Inside", {200, 200}, {400, 400});
    Clicks clicks;
    clicks.Watch(button);

    EXPECT_FALSE(button.IsInteractable());
    uitest::Tap(world, {300, 300});
    // The return value reports whether a press happened. Pressing by name goes through the same
    // interactable rule as the pointer, so scripts cannot get round an inert panel.
    EXPECT_FALSE(platform::UiButtons::PressByName("Inside"));
    EXPECT_TRUE(clicks.log.empty());

    // With the inner group switched on, every group above the button is interactable, and the same
    // tap now clicks.
    inert.GetComponent<platform::UiGroup>()->interactable = true;
    uitest::Tap(world, {300, 300});
    EXPECT_EQ(clicks.log, std::vector<std::string>{"Inside"});
}
