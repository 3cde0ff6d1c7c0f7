#include "weapons/NuzzleHolder.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(NuzzleHolder, "NuzzleHolder", platform::TypeKind::Component).Field("Nuzzles", &NuzzleHolder::Nuzzles);
