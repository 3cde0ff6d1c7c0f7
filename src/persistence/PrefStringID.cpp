/*
 * Registers the string id under the name PrefIDName gives it.
 */
#include "persistence/PrefStringID.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER_ENUM(PrefStringID, "PrefStringID").Value("string1", PrefStringID::string1);
