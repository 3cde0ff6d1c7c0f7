#pragma once

#include <string>
#include <string_view>

// Small text forms of the HUD.
class HudText {
public:
    HudText() = delete;
    // Upper case the way the name labels show it (letters a-z; other characters as they are).
    static std::string Upper(std::string_view text);
    // One decimal, halves away from zero: 3.26 -> "3.3", 0.25 -> "0.3", 3 -> "3.0".
    static std::string OneDecimal(float value);
};
