#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/objects/Handle.h"
#include "platform/objects/ObjectId.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"

namespace platform {

class SceneObject;

// The UI of a run: the enabled canvases, the pointer's press as the UI took it, and the click
// step (after the tweens). One per Engine, owned by it.
//
// Re-entrancy: walks of the UI tree (hit tests, draw lists, finding a button) call no game code;
// clicks run after the walk, from the button's id, and check it again after every call.
class UiSystem {
public:
    static UiSystem& Get();

    void AddCanvas(const UiCanvas& canvas);
    void RemoveCanvas(const UiCanvas& canvas);
    // The enabled root canvases (not under another canvas, not in a scene being unloaded), in
    // drawing order. Valid until the next call.
    const std::vector<ObjectId>& RootCanvases();

    // The topmost pointer target at a pixel, and the interactable button that a press there
    // would click (none if the target is not in one, or it is not interactable).
    struct Hit {
        ObjectId target;
        Handle<UiButton> button;
        bool blocked = false;
    };
    Hit Raycast(glm::vec2 pixel);

    // Decides, once per frame, what a press that went down this frame landed on.
    void SyncPointer();
    bool PressConsumed();

    // Runs the click of an interactable button; false when it is gone or not interactable, or
    // when its own click is already running further up the stack (a list that presses its own
    // button, or two buttons pressing each other, would otherwise recurse without end).
    bool Click(Handle<UiButton> button);

    void Step();
    void Reset();

private:
    struct CanvasEntry {
        ObjectId id;
        std::uint64_t order = 0;
    };
    std::vector<CanvasEntry> canvases_;
    std::vector<CanvasEntry> sorted_;
    std::vector<ObjectId> roots_;
    std::uint64_t nextOrder_ = 0;

    std::uint64_t syncedFrame_ = UINT64_MAX;
    bool pressConsumed_ = false;
    Handle<UiButton> pressButton_;
    // The buttons whose clicks are running, innermost last.
    std::vector<ObjectId> clicking_;
};

}  // namespace platform
