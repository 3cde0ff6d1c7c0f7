#pragma once

#include <glm/vec2.hpp>

#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/internal/UiLayout.h"
#include "platform/ui/internal/UiSystem.h"

namespace platform {

// One shown UI object as a walk meets it: its frame, what its groups make of it, and its first
// image, label and button (null when it has none).
struct UiVisit {
    SceneObject& object;
    const UiFrame& frame;
    const UiGroup::State& groups;
    UiImage* image;
    UiText* text;
    UiButton* button;
};

// Walks the shown UI in drawing order: the root canvases by sort order, each tree depth-first, a
// parent before its children, siblings in order; inactive objects and the subtrees of disabled
// nested canvases are skipped. The visitor must not call game code (nothing may change the tree
// during the walk); it gets raw references that are valid only inside the call.
class UiTree {
public:
    template <class F>
    static void ForEach(glm::vec2 screen, F&& visit) {
        for (ObjectId id : UiSystem::Get().RootCanvases()) {
            auto* canvas = dynamic_cast<UiCanvas*>(ObjectRegistry::Resolve(id));
            if (!canvas) continue;
            SceneObject& root = canvas->gameObject();
            const UiGroup::State above = root.parent() ? UiGroup::CombinedAt(*root.parent()) : UiGroup::State{};
            Walk(root, UiLayout::Canvas(*canvas, screen), above, true, visit);
        }
    }

private:
    template <class F>
    static void Walk(SceneObject& object, const UiFrame& parentFrame, UiGroup::State groups, bool isRoot, F& visit) {
        if (!object.activeSelf()) return;
        UiRect* rect = nullptr;
        UiGroup* group = nullptr;
        UiImage* image = nullptr;
        UiText* text = nullptr;
        UiButton* button = nullptr;
        for (const auto& c : object.components()) {
            Component* component = c.get();
            if (!rect) {
                if ((rect = dynamic_cast<UiRect*>(component))) continue;
            }
            if (!group) {
                if ((group = dynamic_cast<UiGroup*>(component))) continue;
            }
            if (!image) {
                if ((image = dynamic_cast<UiImage*>(component))) continue;
            }
            if (!text) {
                if ((text = dynamic_cast<UiText*>(component))) continue;
            }
            if (!button) {
                if ((button = dynamic_cast<UiButton*>(component))) continue;
            }
            if (!isRoot) {
                if (auto* nested = dynamic_cast<UiCanvas*>(component); nested && !nested->enabled()) return;
            }
        }
        UiFrame frame = parentFrame;
        if (!isRoot && rect) {
            const glm::vec3 scale = object.transform().localScale();
            frame = UiLayout::Child(parentFrame, *rect, {scale.x, scale.y});
        }
        if (group) groups = group->Apply(groups);
        visit(UiVisit{object, frame, groups, image, text, button});
        for (const auto& child : object.children()) Walk(*child, frame, groups, false, visit);
    }
};

}  // namespace platform
