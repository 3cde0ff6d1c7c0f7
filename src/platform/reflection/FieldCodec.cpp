#include "platform/reflection/FieldCodec.h"

#include "platform/base/Math.h"

namespace platform {

void FieldCodec<glm::quat>::Read(const JsonView& value, glm::quat& out, ContentReader& reader) {
    if (value.IsArray() && value.size() == 4) {
        glm::vec4 q;
        detail::ReadFloats<4>(value, &q.x, reader);
        out = glm::normalize(glm::quat(q.w, q.x, q.y, q.z));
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
