/*
 * Registers the int id under the name PrefIDName gives it.
 */
#include "persistence/PrefIntID.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER_ENUM(PrefIntID, "PrefIntID").Value("int1", PrefIntID::int1);
