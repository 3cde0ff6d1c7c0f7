#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/input/InputFeed.h"
#include "platform/objects/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "support/TestWorld.h"

// Builders for UI trees in code.
namespace uitest {

inline platform::SceneObject& Canvas(testsupport::TestWorld& world, std::string name = "Canvas", int sortOrder = 0) {
    platform::SceneObject& object = world.Make(std::move(name));
    object.AddComponent<platform::UiCanvas>()->sortOrder = sortOrder;
    return object;
}

// An element with its rectangle given by anchors, pivot, anchored position and size delta.
inline platform::UiRect& Element(testsupport::TestWorld& world, platform::SceneObject& parent, std::string name,
                                 glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                                 glm::vec2 sizeDelta) {
    platform::SceneObject& object = world.Make(std::move(name), &parent);
    auto& rect = *object.AddComponent<platform::UiRect>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = sizeDelta;
    return rect;
}

// An element covering the screen pixels [min, max] (on a canvas of scale 1, wherever its parent is).
inline platform::SceneObject& Box(testsupport::TestWorld& world, platform::SceneObject& parent, std::string name,
                                  glm::vec2 min, glm::vec2 max) {
    platform::UiRect& rect =
        Element(world, parent, std::move(name), {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, max - min);
    rect.SetScreenPosition(min);
    return rect.gameObject();
}

inline platform::UiButton& Button(testsupport::TestWorld& world, platform::SceneObject& parent, std::string name,
                                  glm::vec2 min, glm::vec2 max) {
    platform::SceneObject& object = Box(world, parent, std::move(name), min, max);
    object.AddComponent<platform::UiImage>();
    return *object.AddComponent<platform::UiButton>();
}

inline platform::UiGroup& Group(platform::SceneObject& object, float alpha, bool interactable, bool blocks) {
    auto& group = *object.AddComponent<platform::UiGroup>();
    group.alpha = alpha;
    group.interactable = interactable;
    group.blocksPointer = blocks;
    return group;
}

// A full press: down at `at` (one frame), up at `upAt` (one frame).
inline void Tap(testsupport::TestWorld& world, glm::vec2 at, glm::vec2 upAt) {
    platform::InputFeed::PressPointer(at);
    world.Step();
    platform::InputFeed::ReleasePointer(upAt);
    world.Step();
}
inline void Tap(testsupport::TestWorld& world, glm::vec2 at) { Tap(world, at, at); }

}  // namespace uitest
