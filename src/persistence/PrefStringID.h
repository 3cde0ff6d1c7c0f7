#pragma once

// A record of the preferences front-end is found by its PrefName equal to the member's name.
enum class PrefStringID : int { string1 = 0 };

inline const char* PrefIDName(PrefStringID id) { return id == PrefStringID::string1 ? "string1" : ""; }
