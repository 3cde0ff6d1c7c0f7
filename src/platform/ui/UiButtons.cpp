/*
 * Finds and clicks buttons on behalf of code. The lookups by name walk the shown UI tree at the
 * current screen size, and both ways of pressing end in UiSystem::Click.
 */
#include "platform/ui/UiButtons.h"

#include "platform/ui/internal/UiSystem.h"
#include "platform/ui/internal/UiTree.h"

namespace platform {
namespace {

// The tree is walked back to front, so each match overwrites the last and the topmost remains.
Handle<UiButton> TopmostNamed(std::string_view name, bool interactableOnly) {
    Handle<UiButton> found;
    UiTree::ForEach(UiLayout::ScreenSize(), [&](const UiVisit& v) {
        if (!v.button || !v.button->enabled() || v.object.GetName() != name) return;
        if (interactableOnly && !(v.button->interactable && v.groups.interactable)) return;
        found = Handle<UiButton>(*v.button);
    });
    return found;
}

}  // namespace

bool UiButtons::Press(Handle<UiButton> button) { return UiSystem::Get().Click(button); }

bool UiButtons::PressByName(std::string_view name) {
    const Handle<UiButton> button = TopmostNamed(name, true);
    return button && UiSystem::Get().Click(button);
}

Handle<UiButton> UiButtons::FindByName(std::string_view name) { return TopmostNamed(name, false); }

}  // namespace platform
