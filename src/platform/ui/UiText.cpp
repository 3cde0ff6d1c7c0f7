/*
 * Registers the label's alignment names, its fields and SetText for reflection.
 */
#include "platform/ui/UiText.h"

#include "platform/reflection/TypeBuilder.h"

namespace platform {

// The strings are separate from the C++ names, so renaming an enumerator leaves its registered
// name unchanged, and a new enumerator needs its own entry here.
STRONDEL_REGISTER_ENUM(UiText::Alignment, "UiTextAlignment")
    .Value("UpperLeft", UiText::Alignment::UpperLeft)
    .Value("UpperCenter", UiText::Alignment::UpperCenter)
    .Value("UpperRight", UiText::Alignment::UpperRight)
    .Value("MiddleLeft", UiText::Alignment::MiddleLeft)
    .Value("MiddleCenter", UiText::Alignment::MiddleCenter)
    .Value("MiddleRight", UiText::Alignment::MiddleRight)
    .Value("LowerLeft", UiText::Alignment::LowerLeft)
    .Value("LowerCenter", UiText::Alignment::LowerCenter)
    .Value("LowerRight", UiText::Alignment::LowerRight);

// The colour is registered as a field only; SetColor has no entry.
STRONDEL_REGISTER(UiText, "UiText", TypeKind::Component)
    .Field("text", &UiText::text)
    .Field("fontSize", &UiText::fontSize)
    .Field("color", &UiText::color)
    .Field("alignment", &UiText::alignment)
    .Field("raycastTarget", &UiText::raycastTarget)
    .Method("SetText", &UiText::SetText);

}  // namespace platform
