/*
 * Ties the int id to the PrefName its record must carry.
 */
#pragma once

enum class PrefIntID : int { int1 = 0 };

inline const char* PrefIDName(PrefIntID id) { return id == PrefIntID::int1 ? "int1" : ""; }
