/*
 * Turns JSON into an AnimationCurve. A bare number becomes a constant curve; an array, or an
 * object holding one under "keys", is read key by key through ReadKey, which sends each number
 * through detail::ReadFloat and so refuses values beyond the float range. The curve is set once,
 * after the last key, and the reader scopes opened along the way mark which element or member is
 * being read.
 */
#include "platform/reflection/AnimationCurveCodec.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

float Number(const JsonView& value, ContentReader& reader) { return detail::ReadFloat(value, reader); }

// A missing required member is reported at the key itself, before the member's scope opens; a
// missing optional one reads as 0.
float Member(const JsonView& key, const char* member, bool required, ContentReader& reader) {
    if (!key.Has(member)) {
        if (required) reader.Fail(std::string("a key needs \"") + member + "\"");
        return 0.0f;
    }
    ContentReader::Scope scope(reader, std::string_view(member));
    return Number(key.Get(member), reader);
}

Keyframe ReadKey(const JsonView& key, ContentReader& reader) {
    Keyframe k;
    if (key.IsArray()) {
        // Keeps the index loop below within its four floats. [0.5, 2] gives {0.5, 2, 0, 0}, so a
        // short key has zero tangents.
        if (key.size() != 2 && key.size() != 4) {
            reader.Fail("a key array is [time, value] or [time, value, inTangent, outTangent], got " + key.Dump());
        }
        float f[4] = {0, 0, 0, 0};
        for (std::size_t i = 0; i < key.size(); ++i) {
            ContentReader::Scope scope(reader, i);
            f[i] = Number(key[i], reader);
        }
        return {f[0], f[1], f[2], f[3]};
    }
    if (!key.IsObject()) reader.FailKind(key, "a key object or array");
    for (const std::string& m : key.Keys()) {
        if (m != "time" && m != "value" && m != "inTangent" && m != "outTangent") {
            reader.Fail("unknown key member \"" + m + "\"");
        }
    }
    k.time = Member(key, "time", true, reader);
    k.value = Member(key, "value", true, reader);
    k.inTangent = Member(key, "inTangent", false, reader);
    k.outTangent = Member(key, "outTangent", false, reader);
    return k;
}

}  // namespace

void FieldCodec<AnimationCurve>::Read(const JsonView& value, AnimationCurve& out, ContentReader& reader) {
    if (value.IsNumber()) {
        out = AnimationCurve::Constant(detail::ReadFloat(value, reader));
        return;
    }
    JsonView keys = value;
    // Optional because only the object form adds "keys" to the path; declared out here so that it
    // lasts while the elements are read.
    std::optional<ContentReader::Scope> inKeys;
    if (value.IsObject()) {
        for (const std::string& m : value.Keys()) {
            if (m != "keys") reader.Fail("unknown curve member \"" + m + "\"");
        }
        keys = value.Get("keys");
        inKeys.emplace(reader, std::string_view("keys"));
    }
    if (!keys.IsArray()) reader.FailKind(keys, "a number, an array of keys or {\"keys\": [...]}");
    std::vector<Keyframe> frames;
    frames.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ContentReader::Scope scope(reader, i);
        frames.push_back(ReadKey(keys[i], reader));
    }
    out.SetKeys(std::move(frames));
}

}  // namespace platform
