#pragma once

#include <string>

namespace Orbek::Strondel {

// Numbers as the HUD shows them, written into an existing string so a label that is redrawn
// every frame reuses its storage (short numbers fit the string's own buffer: no allocation).
class NumberText {
public:
    // The number format "0": the nearest whole number, halves away from zero, no separators.
    // NaN shows "0"; values beyond the int range show its ends.
    static void Whole(double value, std::string& into);
    // A whole number as it stands.
    static void Int(long long value, std::string& into);
};

}  // namespace Orbek::Strondel
