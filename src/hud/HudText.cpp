/*
 * Builds label strings without using the locale.
 */
#include "hud/HudText.h"

#include <cmath>
#include <cstdlib>

#include "platform/base/Math.h"

std::string HudText::Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string HudText::OneDecimal(float value) {
    // 3.26 becomes 33 tenths, which the digits below split into 3 and 3.
    const int tenths = platform::Math::SaturateToInt(std::round(static_cast<double>(value) * 10.0));
    const long long magnitude = std::llabs(static_cast<long long>(tenths));
    // The sign is written apart because -5 tenths divided by 10 is 0, which would lose it.
    std::string out = tenths < 0 ? "-" : "";
    out += std::to_string(magnitude / 10);
    out += '.';
    out += static_cast<char>('0' + magnitude % 10);
    return out;
}
