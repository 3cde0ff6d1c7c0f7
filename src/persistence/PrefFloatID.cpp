/*
 * Registers the float id under the name PrefIDName gives it.
 */
#include "persistence/PrefFloatID.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER_ENUM(PrefFloatID, "PrefFloatID").Value("float1", PrefFloatID::float1);
