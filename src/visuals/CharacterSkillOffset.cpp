/*
 * Registers the component and exposes its offset as a named field.
 */
#include "visuals/CharacterSkillOffset.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(CharacterSkillOffset, "CharacterSkillOffset", platform::TypeKind::Component)
    .Field("SkillOffset", &CharacterSkillOffset::SkillOffset);
