/*
 * Registers the label as a component, with its text as a field.
 */
#include "hud/TextLabel.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(TextLabel, "TextLabel", platform::TypeKind::Component).Field("text", &TextLabel::text);
