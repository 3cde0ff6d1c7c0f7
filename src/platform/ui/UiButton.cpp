/*
 * Keeps a button's listeners in a list, each under an id that AddListener returns and that removal
 * and lookup go by, and works out whether the button can be used right now.
 */
#include "platform/ui/UiButton.h"

#include <algorithm>

#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/ui/UiGroup.h"

namespace platform {

UiButton::ListenerId UiButton::AddListener(const Object& owner, std::function<void()> call) {
    // An empty function is not stored, and the 0 returned tells the caller that nothing was added.
    if (!call) return 0;
    const ListenerId id = nextListener_++;
    listeners_.push_back(Listener{id, owner.Id(), std::move(call)});
    return id;
}

UiButton::ListenerId UiButton::AddListener(std::function<void()> call) { return AddListener(*this, std::move(call)); }

void UiButton::RemoveListener(ListenerId id) {
    // An id that is not in the list leaves it unchanged.
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
        listeners_.end());
}

bool UiButton::HasListener(ListenerId id) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
}

bool UiButton::IsInteractable() const {
    // All three conditions must hold; the group lookup comes last and runs only when the first two
    // pass.
    return interactable && isActiveAndEnabled() && UiGroup::CombinedAt(gameObject()).interactable;
}

STRONDEL_REGISTER(UiButton, "UiButton", TypeKind::Component)
    .Field("interactable", &UiButton::interactable)
    .Field("onClick", &UiButton::onClick)
    .Field("disabledTint", &UiButton::disabledTint)
    .Method("SetInteractable", &UiButton::SetInteractable);

}  // namespace platform
