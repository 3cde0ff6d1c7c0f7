#include "hud/NumberText.h"

#include <charconv>
#include <cmath>

#include "platform/base/Math.h"

namespace Orbek::Strondel {

void NumberText::Whole(double value, std::string& into) {
    // Halves away from zero, as the format rounds; std::round does exactly that.
    Int(platform::Math::SaturateToInt(std::isnan(value) ? 0.0 : std::round(value)), into);
}

void NumberText::Int(long long value, std::string& into) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    into.assign(buffer, result.ptr);
}

}  // namespace Orbek::Strondel
