/*
 * Walks the UI tree in drawing order and records each visible button or label, refilling the
 * caller's vector from empty.
 */
#include "platform/ui/UiShown.h"

#include "platform/ui/internal/UiTree.h"

namespace platform {

void UiShown::Collect(glm::vec2 screen, std::vector<Element>& out) {
    out.clear();
    UiTree::ForEach(screen, [&](const UiVisit& v) {
        // Negated so that a NaN opacity is skipped too.
        if (!(v.groups.alpha > 0.0f)) return;
        const bool button = v.button && v.button->enabled();
        // One object can be both; a button counts even when not interactable.
        const bool label = v.text && v.text->enabled() && !v.text->text.empty() && v.text->color.w > 0.0f;
        if (!button && !label) return;
        Element& e = out.emplace_back();
        e.object = v.object.Id();
        e.name = v.object.GetName();
        e.rect = UiLayout::Pixels(v.frame);
        e.button = button;
        e.label = label;
    });
}

void UiShown::Collect(std::vector<Element>& out) { Collect(UiLayout::ScreenSize(), out); }

}  // namespace platform
