/*
 * Checks that an event list makes its calls in the order they were added, passes each one its
 * argument, and logs a call it cannot make before going on to the next. One test authors the list
 * as JSON, loads it through a content library and instantiates the template; the other builds the
 * list in code with Add. Both then call Invoke and read the outcome from the probes' fields. They
 * also read Probe::Journal, which the probes share and which is therefore cleared just before
 * Invoke.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/reflection/EventList.h"
#include "support/ContentTestTypes.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using contenttest::Mood;
using contenttest::Probe;
using platform::MethodArgument;
using platform::SceneObject;
using testsupport::TempContent;
using testsupport::TestWorld;

TEST(EventList, InvokesTheAuthoredCallsInOrderWithTheirArguments) {
    TestWorld world;
    TempContent content;
    // The references are ids inside the template and must lead to the instantiated copies. A
    // target can name an object plus a component type ("other" with TestProbe), an object alone
    // ("chooser") or a component's own id ("buttonProbe").
    content.Write("templates/Panel.json", R"({"root": {"id": "panel", "children": [
        {"id": "button", "components": [{"type": "TestProbe", "id": "buttonProbe", "fields": {"label": "button", "onClick": [
            {"target": {"ref": "other", "component": "TestProbe"}, "method": "Ping"},
            {"target": {"ref": "other", "component": "TestProbe"}, "method": "SetValue", "argument": 7},
            {"target": {"ref": "other", "component": "TestProbe"}, "method": "SetScale", "argument": 2},
            {"target": {"ref": "other", "component": "TestProbe"}, "method": "SetMood", "argument": "Angry"},
            {"target": {"ref": "other", "component": "TestProbe"}, "method": "Follow", "argument": {"ref": "panel"}},
            {"target": {"ref": "other", "component": "TestProbe"}, "method": "Pair", "argument": {"ref": "button"}},
            {"target": {"ref": "other", "component": "TestProbe"}, "method": "Rename", "argument": "renamed"},
            {"target": {"ref": "chooser"}, "method": "SetActive", "argument": true},
            {"target": {"ref": "buttonProbe"}, "method": "SetEnabled", "argument": false}]}}]},
        {"id": "other", "components": [{"type": "TestProbe", "fields": {"label": "other"}}]},
        {"id": "chooser", "active": false}]}})");
    platform::ContentLibrary& library = content.Load();
    ASSERT_TRUE(content.check().ok());
    SceneObject& panel = *library.FindTemplate("Panel")->Instantiate();
    // The indices follow the order of the children in the JSON: 0 is button, 1 is other, 2 is
    // chooser.
    Probe* button = panel.children()[0]->GetComponent<Probe>();
    Probe* other = panel.children()[1]->GetComponent<Probe>();
    SceneObject& chooser = *panel.children()[2];

    Probe::Journal().clear();
    button->onClick.Invoke();
    // Ping is the one call of the nine that leaves a journal entry; the other eight are checked
    // through the state they change.
    EXPECT_EQ(Probe::Journal(), std::vector<std::string>{"other.Ping"});
    EXPECT_EQ(other->value, 7);
    EXPECT_FLOAT_EQ(other->scale, 2.0f);
    EXPECT_EQ(other->mood, Mood::Angry);
    EXPECT_EQ(other->target.Get(), &panel);
    EXPECT_EQ(other->peer.Get(), button) << "a plain object reference stands for its component that fits";
    EXPECT_EQ(other->label, "renamed");
    EXPECT_TRUE(chooser.activeSelf());
    EXPECT_FALSE(button->enabled());
}

TEST(EventList, SkipsAMissingTargetOrMethodWithALogLineAndGoesOn) {
    TestWorld world;
    Probe& first = world.MakeWith<Probe>("First");
    Probe& gone = world.MakeWith<Probe>("Gone");
    Probe& last = world.MakeWith<Probe>("Last");
    first.label = "first";
    gone.label = "gone";
    last.label = "last";
    platform::EventList list;
    list.Add(first, "Ping");
    list.Add(gone, "Ping");
    list.Add(first, "Fail");
    list.Add(last, "Vanish");
    list.Add(last, "SetValue", MethodArgument::FromString("x"));
    list.Add(last, "SetValue", MethodArgument::FromInt(3));
    list.Add(last, "Ping");
    // Destroyed after Add, so the list still holds a call whose target is gone when Invoke reaches
    // it.
    world.engine().DestroyImmediate(gone.gameObject());

    Probe::Journal().clear();
    list.Invoke();
    EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"first.Ping", "last.Ping"}));
    // The call with the string argument is refused, and the integer call after it still goes
    // through.
    EXPECT_EQ(last.value, 3);
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Warning, "Event call Ping skipped: its target is missing"));
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "probe failure"));
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "has no method 'Vanish'"));
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "SetValue takes an integer, got a string"));
}
