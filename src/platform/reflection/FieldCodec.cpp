#include "platform/reflection/FieldCodec.h"

#include <cfloat>
#include <cmath>

#include "platform/base/Math.h"

namespace platform {

namespace {
// Halfway between the largest float and the next power of two: every double below it rounds to a
// finite float. The shortest text of the largest float (3.4028235e38) reads as a double a little
// above FLT_MAX, so FLT_MAX itself is not the bound.
constexpr double kFloatRoundsToFinite = static_cast<double>(FLT_MAX) + 0x1p103;
}  // namespace

float detail::ReadFloat(const JsonView& value, ContentReader& reader) {
    if (!value.IsNumber()) reader.FailKind(value, "a number");
    const double d = value.AsDouble();
    if (!(std::fabs(d) < kFloatRoundsToFinite)) reader.Fail("value " + value.Dump() + " is out of range for float");
    if (std::fabs(d) > static_cast<double>(FLT_MAX)) return std::signbit(d) ? -FLT_MAX : FLT_MAX;
    return static_cast<float>(d);
}

void FieldCodec<glm::quat>::Read(const JsonView& value, glm::quat& out, ContentReader& reader) {
    if (value.IsArray() && value.size() == 4) {
        glm::vec4 q;
        detail::ReadFloats<4>(value, &q.x, reader);
        // In double: the squares of floats near the top of their range do not overflow.
        const double x = q.x, y = q.y, z = q.z, w = q.w;
        const double length = std::sqrt(x * x + y * y + z * z + w * w);
        if (!(length > 1e-6)) {
            reader.Fail("a quaternion [x, y, z, w] needs a length above 0, got " + value.Dump());
        }
        out = glm::quat(static_cast<float>(w / length), static_cast<float>(x / length), static_cast<float>(y / length),
                        static_cast<float>(z / length));
        return;
    }
    if (!value.IsArray() || value.size() != 3) {
        reader.Fail("expected Euler angles in degrees [x, y, z] or a quaternion [x, y, z, w], got " + value.Dump());
    }
    glm::vec3 euler;
    detail::ReadFloats<3>(value, &euler.x, reader);
    out = Math::Euler(euler);
}

}  // namespace platform
