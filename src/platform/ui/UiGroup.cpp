/*
 * Combines the opacity and pointer flags of the UI groups on an object and its ancestors.
 * CombinedAt starts from a fully open state and lets each group narrow it through Apply.
 */
#include "platform/ui/UiGroup.h"

#include <cmath>

#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"

namespace platform {
namespace {

float Clamp01(float v) { return std::isfinite(v) ? std::fmin(std::fmax(v, 0.0f), 1.0f) : (v > 0.0f ? 1.0f : 0.0f); }

}  // namespace

void UiGroup::SetAlpha(float value) { alpha = Clamp01(value); }

UiGroup::State UiGroup::Apply(State state) const {
    // Clamped again here because the public field can be written without SetAlpha.
    state.alpha *= Clamp01(alpha);
    state.interactable = state.interactable && interactable;
    state.blocksPointer = state.blocksPointer && blocksPointer;
    return state;
}

UiGroup::State UiGroup::CombinedAt(const SceneObject& object) {
    State state;
    // Multiplication and logical AND give the same result in either order, so walking upwards
    // matches walking down: nested alphas 0.5 and 0.5 give 0.25.
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (const auto* group = o->GetComponent<UiGroup>()) state = group->Apply(state);
    }
    return state;
}

STRONDEL_REGISTER(UiGroup, "UiGroup", TypeKind::Component)
    .Field("alpha", &UiGroup::alpha)
    .Field("interactable", &UiGroup::interactable)
    .Field("blocksPointer", &UiGroup::blocksPointer)
    .Method("SetAlpha", &UiGroup::SetAlpha)
    .Method("SetInteractable", &UiGroup::SetInteractable)
    .Method("SetBlocksPointer", &UiGroup::SetBlocksPointer);

}  // namespace platform
