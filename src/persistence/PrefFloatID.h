/*
 * Ties the float id to the PrefName its record must carry.
 */
#pragma once

enum class PrefFloatID : int { float1 = 0 };

inline const char* PrefIDName(PrefFloatID id) { return id == PrefFloatID::float1 ? "float1" : ""; }
